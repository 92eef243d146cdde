#include "bitmap_file.h"

#include <stdexcept>

#include "little_endian.h"

namespace art {

std::vector<uint8_t> encodeBitmap(const Image& image, BitmapFormat format) {
  if (format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
    throw std::invalid_argument("24 or 32 bits per pixel");
  const uint32_t bytesPerPixel = format.bitsPerPixel / 8;
  const uint32_t rowBytes = (image.width * bytesPerPixel + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * image.height;
  constexpr uint32_t kHeadersBytes = 14 + 40;

  std::vector<uint8_t> out;
  out.reserve(kHeadersBytes + imageBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  putU32(out, kHeadersBytes + imageBytes);
  putU16(out, 0);
  putU16(out, 0);
  putU32(out, kHeadersBytes);
  // BITMAPINFOHEADER; a positive height stores the bottom row first.
  putU32(out, 40);
  putU32(out, image.width);
  putU32(out, image.height);
  putU16(out, 1);
  putU16(out, format.bitsPerPixel);
  putU32(out, 0);  // BI_RGB
  putU32(out, imageBytes);
  putU32(out, format.pixelsPerMetre);
  putU32(out, format.pixelsPerMetre);
  putU32(out, 0);
  putU32(out, 0);

  for (int y = image.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.at(x, y);
      out.push_back(pixel & 0xFF);
      out.push_back((pixel >> 8) & 0xFF);
      out.push_back((pixel >> 16) & 0xFF);
      if (bytesPerPixel == 4) out.push_back(0xFF);
    }
    out.resize(rowStart + rowBytes, 0);
  }
  return out;
}

}  // namespace art
