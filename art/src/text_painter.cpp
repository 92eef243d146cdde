/*
 * Wraps one Pango context and one reusable layout bound to a Cairo context. Measure and Draw both
 * go through Prepare, which resets the layout's font and text on each call. Because of that, a
 * PlacedText carries everything needed to reshape the same line when it is drawn. Place adds the
 * measured ink box to a chosen origin, giving the ink rectangle in picture coordinates before
 * anything is painted.
 */
#include "text_painter.h"

#include <pango/pangocairo.h>

TextPainter::TextPainter(cairo_t* cr) : cr_(cr), context_(pango_cairo_create_context(cr)) {
  // Fixed rendering options: otherwise the desktop's font settings (subpixel
  // colour fringes, hinting) would leak into the stored pictures.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  // A fixed resolution, so nothing measured here follows the desktop's DPI setting.
  pango_cairo_context_set_resolution(context_, 96);
  // Rounded glyph positions put each glyph on whole pixels rather than fractional ones.
  pango_context_set_round_glyph_positions(context_, TRUE);
  layout_ = pango_layout_new(context_);
}

TextPainter::~TextPainter() {
  g_object_unref(layout_);
  g_object_unref(context_);
}

PangoLayoutLine* TextPainter::Prepare(const Font& font, const std::string& text) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.families);
  pango_font_description_set_weight(description, font.weight);
  pango_font_description_set_stretch(description, font.stretch);
  // The absolute size is in Pango units, PANGO_SCALE per pixel, so 12.5 pixels becomes 12.5 * 1024
  // = 12800.
  pango_font_description_set_absolute_size(description, font.pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  // Only the first line is used, so any text after a newline is neither measured nor drawn.
  return pango_layout_get_line_readonly(layout_, 0);
}

TextBox TextPainter::Measure(const Font& font, const std::string& text) {
  PangoLayoutLine* line = Prepare(font, text);
  PangoRectangle ink, logical;
  // Ink extents give the pixels actually covered; the logical width gives the advance for spacing
  // following text.
  pango_layout_line_get_extents(line, &ink, &logical);
  const double scale = PANGO_SCALE;
  // Line extents are relative to the baseline origin, so inkTop is negative for ink above the
  // baseline. For example, ink.y of -10240 gives -10 pixels.
  return {ink.x / scale, ink.y / scale, (ink.x + ink.width) / scale, (ink.y + ink.height) / scale,
          logical.width / scale};
}

PlacedText TextPainter::Place(const Font& font, const std::string& text, double x, double baseline,
                              Colour colour) {
  const TextBox box = Measure(font, text);
  return {text,
          &font,
          colour,
          x,
          baseline,
          x + box.inkLeft,
          baseline + box.inkTop,
          x + box.inkRight,
          baseline + box.inkBottom};
}

void TextPainter::Draw(const PlacedText& placed) {
  PangoLayoutLine* line = Prepare(*placed.font, placed.text);
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, placed.colour.red, placed.colour.green, placed.colour.blue);
  // pango_cairo_show_layout_line puts the line's baseline at the current point, matching the
  // baseline passed to Place.
  cairo_move_to(cr_, placed.x, placed.baseline);
  pango_cairo_show_layout_line(cr_, line);
  cairo_restore(cr_);
}
