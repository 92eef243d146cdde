/*
 * Converts twips to pixels using the screen DPI that the platform reports, read on first use and
 * then cached in resolution_.
 */
#include "Screen.h"

#include <cmath>

#include "Platform.h"
#include "RuntimeError.h"

namespace {

constexpr float kTwipsPerInch = 1440.0f;

}  // namespace

const Screen::Resolution& Screen::Read() const {
  if (!resolution_) {
    const Platform::DotsPerInch dots = platform_.ScreenDotsPerInch();
    // Zero or negative DPI would divide by zero or give nonsense sizes, so it raises instead.
    if (dots.x <= 0 || dots.y <= 0) throw RuntimeError("read the screen's resolution");
    // At 96 dots per inch this gives 1440 / 96 = 15 twips per pixel on each axis.
    resolution_ = Resolution{kTwipsPerInch / static_cast<float>(dots.x),
                             kTwipsPerInch / static_cast<float>(dots.y)};
  }
  return *resolution_;
}

float Screen::TwipsPerPixelX() const { return Read().twipsPerPixelX; }

float Screen::TwipsPerPixelY() const { return Read().twipsPerPixelY; }

int TwipsToPixels(int twips, float twipsPerPixel) {
  // For example, 100 twips at 15 twips per pixel is 6.67, which rounds to 7; a half rounds away
  // from zero.
  return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}
