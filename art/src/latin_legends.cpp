/*
 * Gives the black US legend of a character key: a letter in the picture's case, or a digit or
 * punctuation key with its shifted mark.
 */
#include "latin_legends.h"

#include <cctype>
#include <stdexcept>

namespace {

struct MarkPair {
  const char* key;
  const char* shifted;
};

const MarkPair kShiftedMarks[] = {
    {"`", "~"}, {"1", "!"},  {"2", "@"}, {"3", "#"},  {"4", "$"}, {"5", "%"}, {"6", "^"},
    {"7", "&"}, {"8", "*"},  {"9", "("}, {"0", ")"},  {"-", "_"}, {"=", "+"}, {"[", "{"},
    {"]", "}"}, {"\\", "|"}, {";", ":"}, {"'", "\""}, {",", "<"}, {".", ">"}, {"/", "?"},
};

}  // namespace

LatinLegend LatinLegendOf(std::string_view keyId, LetterCase letterCase) {
  // The cast to unsigned char keeps isalpha defined for any byte; letters get no shifted legend.
  if (keyId.size() == 1 && std::isalpha(static_cast<unsigned char>(keyId[0]))) {
    const char letter = letterCase == LetterCase::Capitals
                            ? static_cast<char>(std::toupper(static_cast<unsigned char>(keyId[0])))
                            : keyId[0];
    return {std::string(1, letter), ""};
  }
  for (const MarkPair& pair : kShiftedMarks)
    if (keyId == pair.key) return {pair.key, pair.shifted};
  // Any id that is neither a letter nor in the table throws.
  throw std::out_of_range("no Latin legend for key \"" + std::string(keyId) + "\"");
}
