#pragma once

// Values that the version resource and the code share.

#define KORVASI_PRODUCT_NAME "Korvasi Keyboard Layout Viewer"
#define KORVASI_COMPANY_NAME "Korvasi"
#define KORVASI_COPYRIGHT "Copyright (C) 2026 Korvasi"
#define KORVASI_VERSION_TEXT "2.00"
#define KORVASI_VERSION_NUMBERS 2, 0, 0, 0
#define KORVASI_INTERNAL_NAME "KorvasiLayoutViewer"
#define KORVASI_ORIGINAL_FILENAME "KorvasiLayoutViewer.exe"
