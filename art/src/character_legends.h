// What a character key shows: the layout's red characters and the key's own
// black Latin legend.
#pragma once

#include <string>
#include <vector>

#include "keyboard_geometry.h"
#include "latin_legends.h"
#include "layout_table.h"
#include "text_painter.h"

namespace art {

// A layout's output as it is drawn: a combining sign sits on a dotted circle,
// and the invisible joiners are named.
struct VisibleCharacter {
  std::string text;
  const Font* font;
};
VisibleCharacter visibleCharacter(const std::string& typed);

std::vector<PlacedText> placeCharacterLegends(TextPainter& text, const Key& key,
                                              const KeyCharacters& characters,
                                              LetterCase letterCase);

}  // namespace art
