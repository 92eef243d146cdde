#include "app_icon.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "little_endian.h"
#include "text_painter.h"

namespace {

constexpr const char* kGlyph = "\u0995";  // KA, the first sound of the product's name
constexpr Font kIconFont{"Noto Sans Bengali", 100, PANGO_WEIGHT_BOLD};

// The standard 16-colour Windows palette, in its usual order.
constexpr uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr uint8_t kRedIndex = 9;
constexpr uint8_t kTransparentIndex = 0;

constexpr uint32_t kColourRowBytes = kIconSize / 2;  // two 4-bit pixels a byte
constexpr uint32_t kMaskRowBytes = kIconSize / 8;    // 32 bits, already a multiple of four bytes
constexpr uint32_t kImageBytes =
    40 + sizeof(kPalette) + (kColourRowBytes + kMaskRowBytes) * kIconSize;
constexpr uint32_t kImageOffset = 6 + 16;

uint32_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  return bytes.at(offset) | bytes.at(offset + 1) << 8;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return U16At(bytes, offset) | U16At(bytes, offset + 2) << 16;
}

}  // namespace

IconShape RenderIconShape() {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, kIconSize, kIconSize), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()),
                                                           cairo_destroy);
  cairo_t* cr = owner.get();

  TextBox box{};
  {
    TextPainter measuring(cr);
    box = measuring.Measure(kIconFont, kGlyph);
  }
  // Stretch the letter's ink over the whole square: at 32 pixels every row
  // and column of it counts.
  cairo_scale(cr, kIconSize / (box.inkRight - box.inkLeft),
              kIconSize / (box.inkBottom - box.inkTop));
  cairo_translate(cr, -box.inkLeft, -box.inkTop);
  TextPainter drawing(cr);
  drawing.Draw(drawing.Place(kIconFont, kGlyph, 0, 0, {1, 1, 1}));
  cairo_surface_flush(surface.get());

  // One colour only: the icon has no shades, so threshold the coverage.
  IconShape shape{};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) shape[y][x] = data[y * stride + x] >= 128;
  return shape;
}

std::vector<uint8_t> EncodeIcon(const IconShape& shape) {
  std::vector<uint8_t> out;
  // ICONDIR
  PutU16(out, 0);
  PutU16(out, 1);  // icon
  PutU16(out, 1);  // one image
  // ICONDIRENTRY
  out.push_back(kIconSize);
  out.push_back(kIconSize);
  out.push_back(16);  // colours
  out.push_back(0);
  PutU16(out, 0);  // planes
  PutU16(out, 0);  // bits per pixel
  PutU32(out, kImageBytes);
  PutU32(out, kImageOffset);
  // BITMAPINFOHEADER; the height counts the colour and mask halves together.
  PutU32(out, 40);
  PutU32(out, kIconSize);
  PutU32(out, kIconSize * 2);
  PutU16(out, 1);
  PutU16(out, 4);
  PutU32(out, 0);
  PutU32(out, (kColourRowBytes + kMaskRowBytes) * kIconSize);
  for (int i = 0; i < 4; ++i) PutU32(out, 0);
  for (uint32_t rgb : kPalette) {
    out.push_back(rgb & 0xFF);
    out.push_back((rgb >> 8) & 0xFF);
    out.push_back((rgb >> 16) & 0xFF);
    out.push_back(0);
  }
  for (int y = kIconSize - 1; y >= 0; --y)
    for (int x = 0; x < kIconSize; x += 2) {
      const uint8_t left = shape[y][x] ? kRedIndex : kTransparentIndex;
      const uint8_t right = shape[y][x + 1] ? kRedIndex : kTransparentIndex;
      out.push_back(static_cast<uint8_t>(left << 4 | right));
    }
  for (int y = kIconSize - 1; y >= 0; --y)
    for (int x = 0; x < kIconSize; x += 8) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (!shape[y][x + bit]) bits |= 0x80 >> bit;  // 1: transparent
      out.push_back(bits);
    }
  if (out.size() != kImageOffset + kImageBytes)
    throw std::logic_error("icon file has the wrong size");
  return out;
}

std::string IconResourceScript(const std::vector<uint8_t>& iconFile) {
  const unsigned imageBytes = U32At(iconFile, 14);
  const unsigned imageOffset = U32At(iconFile, 18);
  if (U16At(iconFile, 4) != 1 || imageOffset != kImageOffset ||
      iconFile.size() != imageOffset + imageBytes)
    throw std::invalid_argument("expected an icon file of exactly one image");
  // Resource scripts hold raw data as 16-bit words.
  if (imageBytes % 2) throw std::invalid_argument("the icon's image has an odd size");

  std::string words;
  char word[8];
  for (unsigned at = imageOffset; at < iconFile.size(); at += 2) {
    if (at != imageOffset) words += (at - imageOffset) % 16 ? "," : ",\n  ";
    std::snprintf(word, sizeof word, "0x%04x", U16At(iconFile, at));
    words += word;
  }
  // The group entry is the file's directory entry, except that planes and bit
  // count, which an icon file may leave 0, come from the image's own header.
  const unsigned width = iconFile.at(6), height = iconFile.at(7), colours = iconFile.at(8);
  const unsigned planes = U16At(iconFile, imageOffset + 12);
  const unsigned bitCount = U16At(iconFile, imageOffset + 14);
  char group[160];
  std::snprintf(group, sizeof group,
                "IDI_APPLICATION_ICON 14  // RT_GROUP_ICON\n"
                "BEGIN\n"
                "  0, 1, 1, 0x%04x, %u, %u, %u, %uL, IDI_APPLICATION_ICON_IMAGE\n"
                "END\n",
                height << 8 | width, colours, planes, bitCount, imageBytes);

  const std::string image =
      "IDI_APPLICATION_ICON_IMAGE 3  // RT_ICON\nBEGIN\n  " + words + "\nEND\n";
  return "// Made by the art tool with app.ico, from the same bytes; do not edit.\n" + image +
         "\n" + group;
}
