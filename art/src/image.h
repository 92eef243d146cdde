// A picture in memory: 0x00RRGGBB per pixel, top row first.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image ImageFromSurface(cairo_surface_t* surface);
