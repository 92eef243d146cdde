/*
 * Checks a bitmap file where it lies before anything reads it. The constructor reads the
 * little-endian header fields with small helpers and accepts only one-plane, uncompressed,
 * bottom-up 24- or 32-bit pictures. It keeps the stride and the start of the pixels only once
 * every row is known to fit inside the given bytes.
 */
#include "BitmapFile.h"

namespace {

// Little-endian, lowest byte first: bytes 36 00 01 00 give 0x00010036.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

}  // namespace

BitmapFile::BitmapFile(const unsigned char* bytes, std::size_t size) : bytes_(bytes) {
  if (size < kFileHeaderSize + kInfoHeaderSize) throw Invalid("shorter than its headers");
  if (bytes[0] != 'B' || bytes[1] != 'M') throw Invalid("not a bitmap file");
  if (U32(bytes + 2) != size) throw Invalid("its size field does not match its length");
  const unsigned char* info = bytes + kFileHeaderSize;
  if (U32(info) < kInfoHeaderSize) throw Invalid("an info header shorter than 40 bytes");
  width_ = I32(info + 4);
  height_ = I32(info + 8);
  bitCount_ = U16(info + 14);
  // A negative height would mean top-down rows, which Rgb's row arithmetic does not handle.
  if (width_ <= 0 || height_ <= 0) throw Invalid("not a bottom-up picture of some size");
  if (U16(info + 12) != 1 || (bitCount_ != 24 && bitCount_ != 32))
    throw Invalid("not one plane of 24 or 32 bits per pixel");
  if (U32(info + 16) != kUncompressed) throw Invalid("compressed");

  const std::uint64_t offset = U32(bytes + 10);
  // Rows are padded to whole 4-byte words. For example, width 681 at 24 bits gives (16344 + 31) /
  // 32 * 4 = 2044 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width_) * bitCount_ + 31) / 32 * 4;
  // The sums are done in 64 bits, so a huge offset or height cannot wrap around and slip past the
  // size check.
  if (offset < kFileHeaderSize + std::uint64_t{U32(info)} ||
      offset + stride * static_cast<std::uint64_t>(height_) > size)
    throw Invalid("its pixels do not lie within it");
  stride_ = static_cast<std::size_t>(stride);
  pixels_ = bytes + offset;
}
