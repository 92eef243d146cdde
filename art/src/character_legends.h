// What a character key shows: the layout's red characters and the key's own
// black Latin legend.
#pragma once

#include <string>
#include <vector>

#include "keyboard_geometry.h"
#include "latin_legends.h"
#include "layout_table.h"
#include "text_painter.h"

// A layout's output as it is drawn: a combining sign sits on a dotted circle,
// and the invisible joiners are named.
struct VisibleCharacter {
  std::string text;
  const Font* font;
};
VisibleCharacter VisibleCharacterOf(const std::string& typed);

std::vector<PlacedText> PlaceCharacterLegends(TextPainter& text, const Key& key,
                                              const KeyCharacters& characters,
                                              LetterCase letterCase);
