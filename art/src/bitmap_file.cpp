/*
 * Writes an Image as an uncompressed Windows bitmap: a 14-byte file header, a 40-byte info header,
 * then the pixel rows bottom first, each padded to four bytes. Only 24 and 32 bits per pixel are
 * accepted.
 */
#include "bitmap_file.h"

#include <stdexcept>

#include "little_endian.h"

std::vector<uint8_t> EncodeBitmap(const Image& image, BitmapFormat format) {
  if (format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
    throw std::invalid_argument("24 or 32 bits per pixel");
  const uint32_t bytesPerPixel = format.bitsPerPixel / 8;
  // Rounds each row up to a multiple of four bytes: a width of 5 at 24 bits is 15 bytes, stored as
  // 16.
  const uint32_t rowBytes = (image.width * bytesPerPixel + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * image.height;
  constexpr uint32_t kHeadersBytes = 14 + 40;

  std::vector<uint8_t> out;
  out.reserve(kHeadersBytes + imageBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  PutU32(out, kHeadersBytes + imageBytes);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, kHeadersBytes);
  // BITMAPINFOHEADER; a positive height stores the bottom row first.
  PutU32(out, 40);
  PutU32(out, image.width);
  PutU32(out, image.height);
  PutU16(out, 1);
  PutU16(out, format.bitsPerPixel);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, imageBytes);
  PutU32(out, format.pixelsPerMetre);
  PutU32(out, format.pixelsPerMetre);
  PutU32(out, 0);
  PutU32(out, 0);

  // Counting y down writes the top row last, as the positive height requires; each pixel goes out
  // blue, green, red.
  for (int y = image.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.At(x, y);
      out.push_back(pixel & 0xFF);
      out.push_back((pixel >> 8) & 0xFF);
      out.push_back((pixel >> 16) & 0xFF);
      if (bytesPerPixel == 4) out.push_back(0xFF);
    }
    // Pads the row with zeros up to rowBytes; at 32 bits nothing is added, since every pixel
    // already fills four bytes.
    out.resize(rowStart + rowBytes, 0);
  }
  return out;
}
