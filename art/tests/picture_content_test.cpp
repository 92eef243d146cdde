// What the pictures show as a whole: white margins, shading, five different
// keyboards, and a Dravik background that differs only on the Q key.
#include <gtest/gtest.h>

#include <set>

#include "test_files.h"

namespace {

// The five keyboard pictures plus the Dravik background, all read from the tool's fresh output.
const char* const kAllPictures[] = {
    "keyboard-korvasi-layout.bmp", "keyboard-korvasi-inscript.bmp", "keyboard-uni-meranthi.bmp",
    "keyboard-dravik.bmp",         "keyboard-quorin.bmp",           "background-dravik.bmp",
};

struct Band {
  const char* label;
  // With inclusive bounds, the band {0, 0, 675, 5} covers 676 columns by 6 rows.
  int left, top, right, bottom;  // inclusive
};

// Together the bands frame the allowed area: columns 2 to 670 and rows 6 to 243.
const Band kMargins[] = {
    {"top rows 0-5", 0, 0, 675, 5},
    {"bottom rows 244-248", 0, 244, 675, 248},
    {"left columns 0-1", 0, 0, 1, 248},
    {"right columns 671-675", 671, 0, 675, 248},
};

TEST(PictureContent, KeyboardLiesInsideAWhiteMargin) {
  for (const char* file : kAllPictures) {
    const StoredPicture picture(RenderedDir() / file);
    for (const Band& band : kMargins) {
      int notWhite = 0;
      // Counts every stray pixel instead of stopping at the first, so the failure message tells
      // how many there are.
      for (int y = band.top; y <= band.bottom; ++y)
        for (int x = band.left; x <= band.right; ++x) notWhite += !IsNearlyWhite(picture.Rgb(x, y));
      EXPECT_EQ(notWhite, 0) << file << ", " << band.label;
    }
    // ...and fills the rest: its dark case reaches each edge of the allowed area.
    EXPECT_FALSE(IsNearlyWhite(picture.Rgb(2, 120))) << file;
    // Columns 2 and 670 and rows 6 and 243 are the outermost ones the margins leave free. One dark
    // pixel on each shows the case reaches all four edges.
    EXPECT_FALSE(IsNearlyWhite(picture.Rgb(670, 120))) << file;
    EXPECT_FALSE(IsNearlyWhite(picture.Rgb(300, 6))) << file;
    EXPECT_FALSE(IsNearlyWhite(picture.Rgb(300, 243))) << file;
  }
}

TEST(PictureContent, KeysAreShadedLikeAPhotograph) {
  for (const char* file : kAllPictures) {
    const StoredPicture picture(RenderedDir() / file);
    std::set<uint32_t> colours;
    // Collects each distinct 0xRRGGBB value over the whole picture. Flat fills in a few colours
    // would stay far below 10000.
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Rgb(x, y));
    EXPECT_GT(colours.size(), 10000u) << file << ": shading and grain give many thousand colours";
  }
}

TEST(PictureContent, FiveKeyboardPicturesAllDiffer) {
  std::vector<StoredPicture> pictures;
  for (const KeyboardPicture& picture : kKeyboardPictures)
    pictures.emplace_back(RenderedDir() / picture.file);
  // Five pictures give 10 pairs, each compared once. The loops assume 676 by 249 pixels, and Rgb
  // throws std::out_of_range on a smaller picture.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      int differing = 0;
      for (int y = 0; y < 249; ++y)
        for (int x = 0; x < 676; ++x) differing += pictures[i].Rgb(x, y) != pictures[j].Rgb(x, y);
      EXPECT_GT(differing, 1000) << kKeyboardPictures[i].file << " and "
                                 << kKeyboardPictures[j].file;
    }
}

TEST(PictureContent, DravikBackgroundDiffersOnlyInTheQKeySquare) {
  const std::vector<uint8_t> box = ReadBytes(RenderedDir() / "keyboard-dravik.bmp");
  const std::vector<uint8_t> background = ReadBytes(RenderedDir() / "background-dravik.bmp");
  ASSERT_EQ(box.size(), background.size());
  // Equal lengths and equal first 54 bytes, the BMP file header (14) plus its info header (40), so
  // both files carry the same format and size.
  EXPECT_TRUE(std::equal(box.begin(), box.begin() + 54, background.begin())) << "headers differ";

  const StoredPicture a(RenderedDir() / "keyboard-dravik.bmp");
  const StoredPicture b(RenderedDir() / "background-dravik.bmp");
  // inside and outside count differing pixels. redInside counts red pixels in the square for each
  // picture separately.
  int inside = 0, outside = 0, redInside[2] = {0, 0};
  for (int y = 0; y < 249; ++y)
    for (int x = 0; x < 676; ++x) {
      // An inclusive 18 by 18 square, columns 83 to 100 and rows 63 to 80, the same bounds the
      // variant check's cases probe.
      const bool inSquare = x >= 83 && x <= 100 && y >= 63 && y <= 80;
      if (inSquare) {
        // Red is counted before the equality skip, so it also counts pixels the two pictures
        // share.
        redInside[0] += IsRed(a.Rgb(x, y));
        redInside[1] += IsRed(b.Rgb(x, y));
      }
      if (a.Rgb(x, y) == b.Rgb(x, y)) continue;
      ++(inSquare ? inside : outside);
    }
  EXPECT_EQ(outside, 0);
  // Besides the square differing, each picture must show more than 10 red pixels there of its own.
  EXPECT_GT(inside, 20);
  EXPECT_GT(redInside[0], 10) << "the taka sign";
  EXPECT_GT(redInside[1], 10) << "the vowel sign";
}

}  // namespace
