// The English names and symbols on the keys that type no character.
#pragma once

#include <cairo.h>

#include "keyboard_geometry.h"
#include "text_painter.h"

void PaintModifierLegend(cairo_t* cr, TextPainter& text, const Key& key);
