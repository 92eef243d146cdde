#include "Screen.h"

#include <windows.h>

#include <cmath>

#include "Handles.h"
#include "RuntimeError.h"

namespace {

constexpr float kTwipsPerInch = 1440.0f;

}  // namespace

const Screen::Resolution& Screen::Read() const {
  if (!resolution_) {
    ScreenDC screen;
    if (!screen.Get()) RaiseLastError("read the screen");
    const int dotsX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    const int dotsY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (dotsX <= 0 || dotsY <= 0) throw RuntimeError("read the screen's resolution");
    resolution_ = Resolution{kTwipsPerInch / static_cast<float>(dotsX),
                             kTwipsPerInch / static_cast<float>(dotsY)};
  }
  return *resolution_;
}

float Screen::TwipsPerPixelX() const {
  return fixedTwipsPerPixelX_ ? *fixedTwipsPerPixelX_ : Read().twipsPerPixelX;
}

float Screen::TwipsPerPixelY() const { return Read().twipsPerPixelY; }

int TwipsToPixels(int twips, float twipsPerPixel) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}
