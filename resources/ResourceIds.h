#pragma once

// Resource numbers, shared by the resource script and the code.

#define IDI_APPLICATION_ICON 1  // the icon group: every window's icon and the tray icon
#define IDI_APPLICATION_ICON_IMAGE 30001

#define IDB_KEYBOARD_KORVASI_LAYOUT 101
#define IDB_KEYBOARD_KORVASI_INSCRIPT 102
#define IDB_KEYBOARD_UNI_MERANTHI 103
#define IDB_KEYBOARD_DRAVIK 104
#define IDB_KEYBOARD_QUORIN 105
#define IDB_BACKGROUND_DRAVIK 106

#define IDV_VERSION 1
