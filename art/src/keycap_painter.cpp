#include "keycap_painter.h"

#include <cmath>

namespace {

void RoundedRect(cairo_t* cr, const Rect& r, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.right - radius, r.top + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.left + radius, r.bottom - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.left + radius, r.top + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

struct Stop {
  double offset, grey, alpha;
};

void AddStops(cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.grey, s.grey, s.grey, s.alpha);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pattern);
}

}  // namespace

void PaintCase(cairo_t* cr, const Rect& body, double lastRowBottom) {
  RoundedRect(cr, body, 5);
  FillWith(cr, [&] {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, body.top, 0, body.bottom);
    AddStops(p, {{0, 0.13, 1}, {1, 0.18, 1}});
    return p;
  }());
  cairo_new_path(cr);

  // The case's front edge below the bottom row, lit from above, so the
  // keyboard does not end in a flat black band.
  const Rect front{body.left + 2, lastRowBottom + 3, body.right - 2, body.bottom - 2};
  RoundedRect(cr, front, 3);
  FillWith(cr, [&] {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, front.top, 0, front.bottom);
    AddStops(p, {{0, 0.20, 1}, {0.35, 0.30, 1}, {1, 0.22, 1}});
    return p;
  }());
  cairo_new_path(cr);
}

void PaintKeycap(cairo_t* cr, const Key& key) {
  const Rect& outer = key.outer;
  const Rect& face = key.face;

  // Sides: lit at the back, falling into shadow toward the front.
  RoundedRect(cr, outer, 4);
  FillWith(cr, [&] {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, outer.top, 0, outer.bottom);
    AddStops(p, {{0, 0.80, 1}, {0.6, 0.70, 1}, {1, 0.50, 1}});
    return p;
  }());
  FillWith(cr, [&] {
    cairo_pattern_t* p = cairo_pattern_create_linear(outer.left, 0, outer.right, 0);
    const double edge = 5 / outer.Width();
    AddStops(p, {{0, 0.0, 0.22}, {edge, 0.0, 0.0}, {1 - edge, 0.0, 0.0}, {1, 0.0, 0.28}});
    return p;
  }());
  cairo_new_path(cr);

  // The flat top: light grey, a little darker toward the front edge, with a
  // soft sheen near the back left where the light falls.
  RoundedRect(cr, face, 3);
  FillWith(cr, [&] {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, face.top, 0, face.bottom);
    AddStops(p, {{0, 0.93, 1}, {1, 0.84, 1}});
    return p;
  }());
  FillWith(cr, [&] {
    const double cx = face.left + face.Width() * 0.3;
    const double cy = face.top + face.Height() * 0.25;
    const double reach = std::max(face.Width(), face.Height()) * 0.75;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
    AddStops(p, {{0, 1.0, 0.45}, {1, 1.0, 0.0}});
    return p;
  }());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
