// Draws shaped text (Pango, HarfBuzz) onto a Cairo surface with fixed fonts and
// fixed rendering options, so the same text gives the same pixels every run.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

struct Colour {
  double red, green, blue;
};

inline constexpr Colour kLayoutRed{0.90, 0.0, 0.0};
inline constexpr Colour kLegendBlack{0.0, 0.0, 0.0};

struct Font {
  const char* families;  // pinned by name; the list order decides fallback
  double pixelSize;
  PangoWeight weight;
  PangoStretch stretch = PANGO_STRETCH_NORMAL;
};

// Bengali text, with DejaVu Sans for the few Latin marks a layout may type.
inline constexpr Font kKeyCharacterFont{"Noto Sans Bengali, DejaVu Sans", 12.5, PANGO_WEIGHT_BOLD};
// Condensed, so "ZWNJ" fits beside the key's own legend.
inline constexpr Font kJoinerNameFont{"DejaVu Sans", 8, PANGO_WEIGHT_BOLD, PANGO_STRETCH_CONDENSED};
inline constexpr Font kSpaceBarNameFont{"Noto Sans Bengali", 24, PANGO_WEIGHT_BOLD};
inline constexpr Font kLegendFont{"DejaVu Sans", 10, PANGO_WEIGHT_NORMAL};
inline constexpr Font kSymbolFont{"DejaVu Sans", 15, PANGO_WEIGHT_NORMAL};
inline constexpr Font kModifierNameFont{"DejaVu Sans", 9, PANGO_WEIGHT_NORMAL};

// Extents of drawn text relative to its origin on the baseline, in pixels.
struct TextBox {
  double inkLeft, inkTop, inkRight, inkBottom;
  double advance;
};

// Text with its place decided; ink is in picture pixels.
struct PlacedText {
  std::string text;
  const Font* font;
  Colour colour;
  double x, baseline;
  double inkLeft, inkTop, inkRight, inkBottom;
};

class TextPainter {
 public:
  explicit TextPainter(cairo_t* cr);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  TextBox Measure(const Font& font, const std::string& text);
  PlacedText Place(const Font& font, const std::string& text, double x, double baseline,
                   Colour colour);
  void Draw(const PlacedText& placed);

 private:
  PangoLayoutLine* Prepare(const Font& font, const std::string& text);

  cairo_t* cr_;
  PangoContext* context_;
  PangoLayout* layout_;
};
