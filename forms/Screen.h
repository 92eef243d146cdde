#pragma once

#include <optional>

class Platform;

// The screen as forms see it: how many twips (1/1440 inch) make one pixel.
class Screen {
 public:
  explicit Screen(Platform& platform) : platform_(platform) {}

  float TwipsPerPixelX() const;
  float TwipsPerPixelY() const;

 private:
  struct Resolution {
    float twipsPerPixelX;
    float twipsPerPixelY;
  };
  // Read once: the DPI a process sees stays the same while it runs.
  const Resolution& Read() const;

  Platform& platform_;
  mutable std::optional<Resolution> resolution_;
};

// Twips to whole pixels at the given setting, to the nearest pixel.
int TwipsToPixels(int twips, float twipsPerPixel);
