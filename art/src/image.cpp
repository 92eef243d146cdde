/*
 * Copies a cairo image surface into an Image, row by row.
 */
#include "image.h"

#include <cstring>

Image ImageFromSurface(cairo_surface_t* surface) {
  // Flushing first makes pending drawing visible in the raw data.
  cairo_surface_flush(surface);
  Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    // The stride can exceed width times four, so each row is copied from its own offset.
    std::memcpy(&image.pixels[static_cast<size_t>(y) * image.width],
                data + static_cast<size_t>(y) * stride, sizeof(uint32_t) * image.width);
  }
  // RGB24 leaves the top byte undefined.
  for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  return image;
}
