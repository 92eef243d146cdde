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

namespace art {

PlacedText placeSpaceBarName(TextPainter& text, const std::string& name) {
  const TextBox box = text.measure(kSpaceBarNameFont, name);
  const Rect& face = keyWithRole(KeyRole::Space).face;
  const double x = (face.left + face.right) / 2 - (box.inkLeft + box.inkRight) / 2;
  const double baseline = (face.top + face.bottom) / 2 - (box.inkTop + box.inkBottom) / 2;
  return text.place(kSpaceBarNameFont, name, std::round(x), std::round(baseline), kLayoutRed);
}

Image renderKeyboardPicture(const LayoutTable& layout) {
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
  for (const Key& key : keyboardKeys()) lastRowBottom = std::max(lastRowBottom, key.outer.bottom);
  paintCase(cr, keyboardCase(), lastRowBottom);
  for (const Key& key : keyboardKeys()) paintKeycap(cr, key);

  TextPainter text(cr);
  for (const Key& key : keyboardKeys()) {
    if (key.role == KeyRole::Character) {
      for (const PlacedText& placed :
           placeCharacterLegends(text, key, layout.at(key.id), layout.letterCase))
        text.draw(placed);
    } else if (key.role == KeyRole::Space) {
      text.draw(placeSpaceBarName(text, layout.spaceBarName));
    } else {
      paintModifierLegend(cr, text, key);
    }
  }
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(cairo_status(cr)));
  Image image = imageFromSurface(surface.get());
  addPhotoGrain(image, keyboardCase());
  return image;
}

}  // namespace art
