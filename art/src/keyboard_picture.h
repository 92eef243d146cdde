// The whole picture of one layout's keyboard.
#pragma once

#include "image.h"
#include "layout_table.h"
#include "text_painter.h"

Image RenderKeyboardPicture(const LayoutTable& layout);

// The layout's name, centred on the space bar.
PlacedText PlaceSpaceBarName(TextPainter& text, const std::string& name);
