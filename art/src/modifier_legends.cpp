/*
 * Paints the legend of a key that types no character, chosen by the key's role. The Windows and
 * Menu keys get small drawn pictures centred on the key face. Every other role listed in the table
 * gets text through the shared TextPainter: an optional symbol on an upper baseline and a name on
 * a lower one, both at a fixed left inset from the key's outer edge. A role found neither in the
 * two special cases nor in the table draws nothing.
 */
#include "modifier_legends.h"

#include <cmath>

namespace {

struct NamedKey {
  KeyRole role;
  const char* symbol;  // upper line, may be empty
  const char* name;    // lower line
};

// Looked up by role in PaintModifierLegend. An empty symbol skips the upper line, as for Caps
// Lock, Ctrl and Alt.
const NamedKey kNamedKeys[] = {
    {KeyRole::Backspace, "\u2190", "Backspace"},
    {KeyRole::Tab, "\u21E5", "Tab"},
    {KeyRole::CapsLock, "", "Caps Lock"},
    {KeyRole::Enter, "\u21B5", "Enter"},
    {KeyRole::Shift, "\u21E7", "Shift"},
    {KeyRole::Ctrl, "", "Ctrl"},
    {KeyRole::Alt, "", "Alt"},
};

// The Windows logo: four square panes.
void PaintWindowsLogo(cairo_t* cr, const Key& key) {
  // The logo is 12 pixels square. For a face from 100 to 140 across, x = round((240 - 12) / 2) =
  // 114.
  const double pane = 5, gap = 2, size = 2 * pane + gap;  // whole pixels stay crisp
  const double x = std::round((key.face.left + key.face.right - size) / 2);
  const double y = std::round(key.face.top + (key.face.Height() - size) / 2);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      cairo_rectangle(cr, x + column * (pane + gap), y + row * (pane + gap), pane, pane);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A menu with its lines of items and a pointer resting on it.
void PaintMenuSymbol(cairo_t* cr, const Key& key) {
  const double width = 11, height = 13;
  // The half-pixel offset centres each 1-pixel stroke on a pixel row or column, so the outline
  // covers whole pixels instead of blurring over two.
  const double x = std::round((key.face.left + key.face.right - width) / 2) + 0.5;
  const double y = std::round(key.face.top + (key.face.Height() - height) / 2) + 0.5;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, x, y, width, height);
  // Four item lines start 3 pixels below the top, are 2.5 apart and are inset 2.5 at each side.
  // The single stroke call below draws them together with the outline.
  for (int item = 0; item < 4; ++item) {
    cairo_move_to(cr, x + 2.5, y + 3 + item * 2.5);
    cairo_line_to(cr, x + width - 2.5, y + 3 + item * 2.5);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void PaintModifierLegend(cairo_t* cr, TextPainter& text, const Key& key) {
  if (key.role == KeyRole::Windows) return PaintWindowsLogo(cr, key);
  if (key.role == KeyRole::Menu) return PaintMenuSymbol(cr, key);
  // Each role appears once in the table, so at most one name and one symbol are drawn.
  for (const NamedKey& named : kNamedKeys) {
    if (named.role != key.role) continue;
    const double x = key.outer.left + kLegendLeft;
    if (*named.symbol)
      text.Draw(
          text.Place(kSymbolFont, named.symbol, x, key.outer.top + kUpperBaseline, kLegendBlack));
    text.Draw(
        text.Place(kModifierNameFont, named.name, x, key.outer.top + kLowerBaseline, kLegendBlack));
  }
}
