/*
 * Decides what a character key shows and where: the layout's characters in red at the left, the
 * key's US legend in black, and any third character after the lower one. VisibleCharacterOf turns
 * what a key types into drawable text and a font; PlaceCharacterLegends measures and places each
 * piece and returns them for the caller to draw.
 */
#include "character_legends.h"

#include <glib.h>

namespace {

constexpr const char* kDottedCircle = "\u25CC";
constexpr double kThirdCharacterGap = 5;

struct JoinerName {
  const char* typed;
  const char* name;
};
const JoinerName kJoinerNames[] = {
    {"\u200D", "ZWJ"},
    {"\u200C", "ZWNJ"},
};

// Looks only at the first code point; an empty string counts as no mark.
bool StartsWithCombiningSign(const std::string& text) {
  return !text.empty() && g_unichar_ismark(g_utf8_get_char(text.c_str()));
}

PlacedText PlaceRed(TextPainter& text, const std::string& typed, double x, double baseline) {
  const VisibleCharacter visible = VisibleCharacterOf(typed);
  return text.Place(*visible.font, visible.text, x, baseline, kLayoutRed);
}

}  // namespace

VisibleCharacter VisibleCharacterOf(const std::string& typed) {
  for (const JoinerName& joiner : kJoinerNames)
    if (typed == joiner.typed) return {joiner.name, &kJoinerNameFont};
  // Joiners are matched first, against the whole typed string; a leading mark then gets a dotted
  // circle in front so it has a base to sit on.
  if (StartsWithCombiningSign(typed)) return {kDottedCircle + typed, &kKeyCharacterFont};
  return {typed, &kKeyCharacterFont};
}

std::vector<PlacedText> PlaceCharacterLegends(TextPainter& text, const Key& key,
                                              const KeyCharacters& characters,
                                              LetterCase letterCase) {
  const LatinLegend latin = LatinLegendOf(key.id, letterCase);
  const double left = key.outer.left + kLegendLeft;
  const double upper = key.outer.top + kUpperBaseline;
  const double lower = key.outer.top + kLowerBaseline;
  std::vector<PlacedText> placed;
  // Tracks the ink end of whatever sits on the lower baseline, so a third character starts just
  // after it; with nothing there it stays at the left writing position.
  double lowerEnd = left;

  if (!characters.plain.empty() || !characters.shifted.empty()) {
    // The layout takes the left of the key; the Latin legend moves to the top right.
    const double right = key.outer.right - kLegendRightMargin;
    // Right-aligns by ink, not advance, so the legend's visible edge sits kLegendRightMargin
    // inside the key.
    const double inkRight = text.Measure(kLegendFont, latin.unshifted).inkRight;
    placed.push_back(
        text.Place(kLegendFont, latin.unshifted, right - inkRight, upper, kLegendBlack));
    if (!characters.shifted.empty())
      placed.push_back(PlaceRed(text, characters.shifted, left, upper));
    if (!characters.plain.empty()) {
      placed.push_back(PlaceRed(text, characters.plain, left, lower));
      lowerEnd = placed.back().inkRight;
    }
  } else if (latin.shifted.empty()) {
    placed.push_back(text.Place(kLegendFont, latin.unshifted, left, upper, kLegendBlack));
  } else {
    placed.push_back(text.Place(kLegendFont, latin.shifted, left, upper, kLegendBlack));
    placed.push_back(text.Place(kLegendFont, latin.unshifted, left, lower, kLegendBlack));
    lowerEnd = placed.back().inkRight;
  }

  if (!characters.third.empty())
    placed.push_back(PlaceRed(text, characters.third, lowerEnd + kThirdCharacterGap, lower));
  return placed;
}
