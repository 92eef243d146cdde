#pragma once

#include <optional>

// The screen as forms see it: how many twips (1/1440 inch) make one pixel.
class Screen {
 public:
  float TwipsPerPixelX() const;
  float TwipsPerPixelY() const;

  // Fixes TwipsPerPixelX instead of reading the display (tests use odd values).
  void SetTwipsPerPixelX(float twipsPerPixel) { fixedTwipsPerPixelX_ = twipsPerPixel; }

 private:
  struct Resolution {
    float twipsPerPixelX;
    float twipsPerPixelY;
  };
  // Read once: the DPI a process sees stays the same while it runs.
  const Resolution& Read() const;

  mutable std::optional<Resolution> resolution_;
  std::optional<float> fixedTwipsPerPixelX_;
};

// Twips to whole pixels at the given setting, to the nearest pixel.
int TwipsToPixels(int twips, float twipsPerPixel);
