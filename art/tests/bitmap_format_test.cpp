// Every picture file against the Windows bitmap format the program stores.
#include <gtest/gtest.h>

#include "test_files.h"

namespace {

struct PictureFormat {
  const char* file;
  uint16_t bitsPerPixel;
  uint32_t fileSize;
  uint32_t imageSize;
  int32_t pixelsPerMetre;
};

// Every picture is 676 by 249 pixels. At 24 bits a row is 2028 bytes, already a multiple of four,
// so the pixels take 504972 bytes, and the 54 header bytes make 505026. At 32 bits the figures are
// 673296 and 673350.
const PictureFormat kFormats[] = {
    {"keyboard-korvasi-layout.bmp", 32, 673350, 673296, 2834},
    {"keyboard-korvasi-inscript.bmp", 24, 505026, 504972, 2834},
    {"keyboard-uni-meranthi.bmp", 24, 505026, 504972, 2834},
    {"keyboard-dravik.bmp", 24, 505026, 504972, 2835},
    {"background-dravik.bmp", 24, 505026, 504972, 2835},
    {"keyboard-quorin.bmp", 24, 505026, 504972, 2835},
};

struct HeaderField {
  const char* name;
  size_t offset;
  int width;  // bytes
  uint32_t expected;
};

// Every header field of every file must match exactly, read little-endian at its offset.
TEST(BitmapFormat, HeadersMatchTheStoredFormat) {
  for (const PictureFormat& format : kFormats) {
    SCOPED_TRACE(format.file);
    const std::vector<uint8_t> bytes = ReadBytes(RenderedDir() / format.file);
    ASSERT_EQ(bytes.size(), format.fileSize) << "nothing may follow the pixels";
    const HeaderField fields[] = {
        {"bfType", 0, 2, 'B' | 'M' << 8},
        {"bfSize", 2, 4, format.fileSize},
        {"bfReserved1", 6, 2, 0},
        {"bfReserved2", 8, 2, 0},
        {"bfOffBits", 10, 4, 54},
        {"biSize", 14, 4, 40},
        {"biWidth", 18, 4, 676},
        {"biHeight", 22, 4, 249},  // positive: bottom row first
        {"biPlanes", 26, 2, 1},
        {"biBitCount", 28, 2, format.bitsPerPixel},
        {"biCompression", 30, 4, 0},
        {"biSizeImage", 34, 4, format.imageSize},
        {"biXPelsPerMeter", 38, 4, static_cast<uint32_t>(format.pixelsPerMetre)},
        {"biYPelsPerMeter", 42, 4, static_cast<uint32_t>(format.pixelsPerMetre)},
        {"biClrUsed", 46, 4, 0},
        {"biClrImportant", 50, 4, 0},
    };
    for (const HeaderField& field : fields) {
      const uint32_t value =
          field.width == 2 ? U16At(bytes, field.offset) : U32At(bytes, field.offset);
      EXPECT_EQ(value, field.expected) << field.name;
    }
    // Holds because 676 pixels at 3 or 4 bytes each already fill a multiple of four bytes, leaving
    // nothing to pad.
    EXPECT_EQ(format.imageSize, 249u * 676u * format.bitsPerPixel / 8)
        << "rows carry no fill bytes";
  }
}

TEST(BitmapFormat, ThirtyTwoBitPictureIsOpaqueEverywhere) {
  const std::vector<uint8_t> bytes = ReadBytes(RenderedDir() / "keyboard-korvasi-layout.bmp");
  // Starting at 54 + 3 visits the fourth byte of each pixel; with no row padding, a stride of 4
  // never drifts.
  for (size_t at = 54 + 3; at < bytes.size(); at += 4)
    ASSERT_EQ(bytes[at], 0xFF) << "fourth byte at offset " << at;
}

TEST(BitmapFormat, RowsAreStoredBottomFirst) {
  for (const PictureFormat& format : kFormats) {
    SCOPED_TRACE(format.file);
    const std::vector<uint8_t> bytes = ReadBytes(RenderedDir() / format.file);
    const size_t rowBytes = 676 * format.bitsPerPixel / 8;
    // The first stored row is the bottom margin, white, and so is the last, the top margin.
    for (size_t row : {size_t{0}, size_t{248}})
      for (size_t i = 0; i < rowBytes; ++i)
        ASSERT_GE(bytes[54 + row * rowBytes + i], 245) << "stored row " << row << " byte " << i;
    // Shown the right way up the space bar is at the bottom, so its large
    // red name lies in the first half of the stored rows.
    const size_t bytesPerPixel = format.bitsPerPixel / 8;
    int redNamePixels = 0;
    // Stored rows 24 to 69 are shown rows 224 down to 179 (248 - row), near the bottom, and x from
    // 200 to 479 spans the middle of the width.
    for (size_t row = 24; row < 70; ++row)
      for (size_t x = 200; x < 480; ++x) {
        const size_t at = 54 + row * rowBytes + x * bytesPerPixel;
        // Stored pixels are blue, green, red; the bytes are reassembled as 0xRRGGBB for IsRed.
        redNamePixels += IsRed(bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at]);
      }
    EXPECT_GT(redNamePixels, 300) << "the space bar's red name";
  }
}

}  // namespace
