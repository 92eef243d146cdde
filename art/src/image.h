// A picture in memory: 0x00RRGGBB per pixel, top row first.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image imageFromSurface(cairo_surface_t* surface);

}  // namespace art
