// The tool's own guard on the Dravik background: a variant picture may differ
// from its base only inside the Q key's square, and must differ there.
#include <gtest/gtest.h>

#include "keyboard_geometry.h"
#include "picture_set.h"

namespace {

// A uniform 0xC0C0C0 image of the picture's size, stored row-major with width pixels to a row.
Image GreyPicture() {
  Image image;
  image.width = kPictureWidth;
  image.height = kPictureHeight;
  image.pixels.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0xC0C0C0);
  return image;
}

// One pixel to turn red, and whether CheckOnlyQKeyDiffers should accept the result.
struct ChangedPixel {
  const char* label;
  int x, y;
  bool accepted;
};

TEST(VariantCheck, AcceptsChangesOnlyInsideTheSquare) {
  // The cases sit on two corners of the square and one pixel past each side, so a bound off by one
  // in either direction fails a case.
  const ChangedPixel cases[] = {
      {"top-left corner of the square", 83, 63, true},
      {"bottom-right corner of the square", 100, 80, true},
      {"left of the square", 82, 70, false},
      {"right of the square", 101, 70, false},
      {"above the square", 90, 62, false},
      {"below the square", 90, 81, false},
      {"far away", 600, 200, false},
  };
  const Image base = GreyPicture();
  for (const ChangedPixel& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case copies the base, so exactly one pixel differs.
    Image variant = base;
    // Row-major index: (83, 63) is pixels[63 * width + 83].
    variant.pixels[static_cast<size_t>(c.y) * variant.width + c.x] = 0xFF0000;
    if (c.accepted)
      EXPECT_NO_THROW(CheckOnlyQKeyDiffers(base, variant, "variant.bmp"));
    else
      EXPECT_THROW(CheckOnlyQKeyDiffers(base, variant, "variant.bmp"), std::runtime_error);
  }
}

TEST(VariantCheck, RejectsAVariantThatChangesNothing) {
  const Image base = GreyPicture();
  // Identical pictures differ nowhere, not even inside the square, so the check must throw.
  EXPECT_THROW(CheckOnlyQKeyDiffers(base, base, "variant.bmp"), std::runtime_error);
}

}  // namespace
