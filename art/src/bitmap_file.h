// Windows bitmap files: BITMAPFILEHEADER, BITMAPINFOHEADER, uncompressed
// pixels bottom row first, no colour table.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

struct BitmapFormat {
  int bitsPerPixel;  // 24, or 32 with the fourth byte 255
  int pixelsPerMetre;
};

std::vector<uint8_t> EncodeBitmap(const Image& image, BitmapFormat format);
