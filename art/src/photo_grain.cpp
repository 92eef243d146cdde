/*
 * Offsets every channel of each pixel in a rectangle by a small amount taken from a hash of the
 * pixel's coordinates alone, so the same pixel always gets the same grain.
 */
#include "photo_grain.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps either way per channel; too faint to see, as in a real sensor.
constexpr int kAmplitude = 2;

// Integer hash that spreads neighbouring inputs over all 32 bits, so adjacent pixels get unrelated
// noise.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

uint32_t Shifted(uint32_t pixel, int shiftBy, int delta) {
  const int channel = static_cast<int>(pixel >> shiftBy & 0xFF);
  // Clamping keeps a channel near 0 or 255 from wrapping into the neighbouring channel.
  return static_cast<uint32_t>(std::clamp(channel + delta, 0, 255)) << shiftBy;
}

}  // namespace

void AddPhotoGrain(Image& image, const Rect& area) {
  // Floor and ceil widen a fractional rectangle to every pixel it touches; the loops then clip it
  // to the image.
  const int left = static_cast<int>(std::floor(area.left)),
            right = static_cast<int>(std::ceil(area.right));
  const int top = static_cast<int>(std::floor(area.top)),
            bottom = static_cast<int>(std::ceil(area.bottom));
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
      uint32_t& pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      // The key y * 1024 + x is distinct for every pixel only while x stays below 1024.
      uint32_t noise = Mix(static_cast<uint32_t>(y) * 1024u + static_cast<uint32_t>(x));
      uint32_t grained = 0;
      for (int shiftBy : {16, 8, 0}) {
        // Successive base-5 digits of the hash give deltas from -2 to +2 for red, green, then
        // blue. For example, noise 7 gives 7 % 5 - 2 = 0, then 1 % 5 - 2 = -1, then -2.
        const int delta = static_cast<int>(noise % (2 * kAmplitude + 1)) - kAmplitude;
        noise /= 2 * kAmplitude + 1;
        grained |= Shifted(pixel, shiftBy, delta);
      }
      pixel = grained;
    }
}
