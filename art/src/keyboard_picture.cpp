/*
 * Paints one layout's keyboard picture: a white ground, the case, every cap, then each key's
 * legends chosen by its role, and finally photo grain over the case. All caps are painted before
 * any text, so legends lie on top.
 */
#include "keyboard_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "character_legends.h"
#include "keyboard_geometry.h"
#include "keycap_painter.h"
#include "modifier_legends.h"
#include "photo_grain.h"
#include "text_painter.h"

PlacedText PlaceSpaceBarName(TextPainter& text, const std::string& name) {
  const TextBox box = text.Measure(kSpaceBarNameFont, name);
  const Rect& face = KeyWithRole(KeyRole::Space).face;
  // Centres the name's ink rather than its logical box: the ink's midpoint moves onto the face's
  // midpoint, horizontally and vertically alike, then both are rounded to whole pixels.
  const double x = (face.left + face.right) / 2 - (box.inkLeft + box.inkRight) / 2;
  const double baseline = (face.top + face.bottom) / 2 - (box.inkTop + box.inkBottom) / 2;
  return text.Place(kSpaceBarNameFont, name, std::round(x), std::round(baseline), kLayoutRed);
}

Image RenderKeyboardPicture(const LayoutTable& layout) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight),
      cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()),
                                                           cairo_destroy);
  cairo_t* cr = owner.get();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  double lastRowBottom = 0;
  // The case's front edge is drawn below the lowest key, so the bottom of the last row is found
  // first.
  for (const Key& key : KeyboardKeys()) lastRowBottom = std::max(lastRowBottom, key.outer.bottom);
  PaintCase(cr, KeyboardCase(), lastRowBottom);
  for (const Key& key : KeyboardKeys()) PaintKeycap(cr, key);

  TextPainter text(cr);
  for (const Key& key : KeyboardKeys()) {
    if (key.role == KeyRole::Character) {
      for (const PlacedText& placed :
           PlaceCharacterLegends(text, key, layout.At(key.id), layout.letterCase))
        text.Draw(placed);
    } else if (key.role == KeyRole::Space) {
      text.Draw(PlaceSpaceBarName(text, layout.spaceBarName));
    } else {
      PaintModifierLegend(cr, text, key);
    }
  }
  // A cairo context keeps its first error, so one check after all drawing catches any failure.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(cairo_status(cr)));
  Image image = ImageFromSurface(surface.get());
  AddPhotoGrain(image, KeyboardCase());
  return image;
}
