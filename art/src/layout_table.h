// One keyboard layout as its table file describes it: what each character key
// types, and how the layout's picture names it.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <string_view>

#include "latin_legends.h"

// UTF-8 text of what one key types; empty where the layout gives nothing.
struct KeyCharacters {
  std::string plain;    // without Shift
  std::string shifted;  // with Shift
  std::string third;    // a further character, written right of the lower one
  bool Empty() const { return plain.empty() && shifted.empty() && third.empty(); }
};

struct LayoutTable {
  std::string spaceBarName;  // drawn large on the space bar
  LetterCase letterCase = LetterCase::Capitals;
  std::map<std::string, KeyCharacters, std::less<>> keys;  // every character key, by its id

  const KeyCharacters& At(std::string_view keyId) const;
};

// Throws std::runtime_error naming the source and line of the first fault.
LayoutTable ParseLayoutTable(std::istream& in, const std::string& sourceName);
LayoutTable ReadLayoutTable(const std::filesystem::path& file);
