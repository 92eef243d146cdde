// The checks made before a stored picture is drawn: every picture's pixels
// must lie inside the bytes that hold it. Tiny files, each broken one way.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/BitmapFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stores the value little-endian, lowest byte first: Put32(b, 2, 0x1234) writes 0x34, 0x12, 0, 0
// at offsets 2 to 5, so offset + 3 must already lie inside bytes.
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
// Same little-endian order for a 16-bit field: the low byte goes at offset and the high byte after
// it.
void Put16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<unsigned char>(value);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// A bitmap file of 3 x 2 pixels, bottom row first: rows of 9 bytes padded
// to 12. Top row red, green, blue; bottom row white, black, grey.
Bytes SmallBitmap(int bitCount = 24) {
  // Each row is rounded up to a whole number of four-byte words. At 24 bits this is (72 + 31) / 32
  // * 4 = 12, and at 32 bits it is (96 + 31) / 32 * 4 = 12 as well.
  const std::uint32_t stride = (3 * bitCount + 31) / 32 * 4;
  // The 54 bytes are the 14-byte file header followed by the 40-byte info header. The pixels start
  // right after them, as the offset written at 10 says.
  Bytes bytes(54 + 2 * stride, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The whole-file size field; the size-field cases below make it disagree with bytes.size().
  Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  Put32(bytes, 10, 54);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, 3);
  Put32(bytes, 22, 2);
  Put16(bytes, 26, 1);
  Put16(bytes, 28, static_cast<std::uint16_t>(bitCount));
  // Image size at 34. Every other field stays zero, including compression at 30, which one case
  // sets to 1.
  Put32(bytes, 34, 2 * stride);
  const unsigned char bottom[3][3] = {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}};
  const unsigned char top[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // blue, green, red
  for (int x = 0; x < 3; ++x) {
    // The step x * bitCount / 8 places pixels 3 bytes apart at 24 bits and 4 apart at 32, where
    // the fourth byte stays zero. With a positive height the bottom row comes first in the data.
    std::memcpy(&bytes[54 + x * bitCount / 8], bottom[x], 3);
    std::memcpy(&bytes[54 + stride + x * bitCount / 8], top[x], 3);
  }
  return bytes;
}

TEST(BitmapFile, ReadsPixelsTopRowFirstWhateverTheDepth) {
  for (int bitCount : {24, 32}) {
    const Bytes bytes = SmallBitmap(bitCount);
    const BitmapFile bitmap(bytes.data(), bytes.size());
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.BitCount(), bitCount);
    // Rgb gives 0xRRGGBB with y = 0 as the top row, so blue, green, red bytes {0, 0, 255} read
    // back as 0xFF0000.
    const std::uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF},
                                          {0xFFFFFF, 0x000000, 0x808080}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bitmap.Rgb(x, y), expected[y][x]) << bitCount << " bits at " << x << "," << y;
  }
}

// Each case breaks one thing in an otherwise good file, and the constructor must throw Invalid
// whose message contains the problem text.
TEST(BitmapFile, RefusesFilesWhosePixelsItCannotFindOrDraw) {
  const struct {
    const char* label;
    std::function<void(Bytes&)> breakIt;
    const char* problem;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "shorter than its headers"},
      {"a short header", [](Bytes& b) { b.resize(40); }, "shorter than its headers"},
      {"not BM", [](Bytes& b) { b[1] = 'A'; }, "not a bitmap file"},
      {"a file size field too large", [](Bytes& b) { Put32(b, 2, b.size() + 1); }, "size field"},
      {"a file size field too small", [](Bytes& b) { Put32(b, 2, 54); }, "size field"},
      {"an info header size of 12", [](Bytes& b) { Put32(b, 14, 12); }, "info header"},
      {"8 bits per pixel", [](Bytes& b) { Put16(b, 28, 8); }, "24 or 32 bits"},
      {"16 bits per pixel", [](Bytes& b) { Put16(b, 28, 16); }, "24 or 32 bits"},
      {"two planes", [](Bytes& b) { Put16(b, 26, 2); }, "24 or 32 bits"},
      {"zero height", [](Bytes& b) { Put32(b, 22, 0); }, "bottom-up"},
      {"negative height (top-down)", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-2)); },
       "bottom-up"},
      {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, "bottom-up"},
      {"run-length compressed", [](Bytes& b) { Put32(b, 30, 1); }, "compressed"},
      {"pixels shorter than the header says",
       [](Bytes& b) {
         // Dropping the last pixel byte and then rewriting the size field keeps the size check
         // satisfied, so only the pixel-range check can refuse this file.
         b.resize(b.size() - 1);
         Put32(b, 2, static_cast<std::uint32_t>(b.size()));
       },
       "pixels do not lie within"},
      {"one row more than the data holds", [](Bytes& b) { Put32(b, 22, 3); },
       "pixels do not lie within"},
      {"a width whose rows overflow", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); },
       "pixels do not lie within"},
      {"pixels starting inside the headers", [](Bytes& b) { Put32(b, 10, 50); },
       "pixels do not lie within"},
      {"pixels starting past the end", [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0); },
       "pixels do not lie within"},
  };
  for (const auto& c : cases) {
    // A fresh file for every case, so no case inherits another's breakage.
    Bytes bytes = SmallBitmap();
    c.breakIt(bytes);
    try {
      BitmapFile bitmap(bytes.data(), bytes.size());
      // Reached only when a broken file was accepted; the dimensions it read are reported.
      ADD_FAILURE() << c.label << ": read as " << bitmap.Width() << "x" << bitmap.Height();
    } catch (const BitmapFile::Invalid& invalid) {
      // The test matches a substring, so the messages may carry more detail than the problem text.
      EXPECT_NE(std::string(invalid.what()).find(c.problem), std::string::npos)
          << c.label << ": " << invalid.what();
    }
  }
}

}  // namespace
