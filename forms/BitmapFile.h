#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// A Windows bitmap file as the program stores its pictures (file header, info
// header, uncompressed 24- or 32-bit pixels, bottom row first), read where it
// lies: nothing is copied. Plain C++, so that every reader of the pictures,
// the art tool's tests and the benchmark among them, reads them this way.
class BitmapFile {
 public:
  static constexpr std::size_t kFileHeaderSize = 14;
  static constexpr std::size_t kInfoHeaderSize = 40;

  class Invalid : public std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Checks the bytes; throws Invalid, saying what is wrong, unless every
  // pixel the headers promise lies inside them.
  BitmapFile(const unsigned char* bytes, std::size_t size);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }

  // The info header, as Windows' drawing calls take it.
  const void* Info() const { return bytes_ + kFileHeaderSize; }
  // The pixel rows, bottom row first.
  const unsigned char* Pixels() const { return pixels_; }
  // The colour at (x, y), counted from the top-left as shown: 0xRRGGBB.
  std::uint32_t Rgb(int x, int y) const {
    const unsigned char* p = pixels_ + (height_ - 1 - y) * stride_ + x * (bitCount_ / 8);
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }

 private:
  const unsigned char* bytes_;
  const unsigned char* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  std::size_t stride_ = 0;
};
