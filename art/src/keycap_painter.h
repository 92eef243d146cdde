// The keyboard's body: the dark case and the light grey caps, shaded so they
// read as a photograph taken from above.
#pragma once

#include <cairo.h>

#include "keyboard_geometry.h"

void PaintCase(cairo_t* cr, const Rect& body, double lastRowBottom);
void PaintKeycap(cairo_t* cr, const Key& key);
