#include "keyboard_geometry.h"

#include <cmath>
#include <stdexcept>

namespace {

struct KeySlot {
  KeyRole role;
  const char* id;
  double units;  // width in standard key widths
};

using R = KeyRole;

// The main block of a US PC keyboard, each row 15 units wide. Packed by hand:
// one key a line would hide where each row starts.
// clang-format off
const std::vector<std::vector<KeySlot>> kRows = {
    {{R::Character, "`", 1}, {R::Character, "1", 1}, {R::Character, "2", 1}, {R::Character, "3", 1},
     {R::Character, "4", 1}, {R::Character, "5", 1}, {R::Character, "6", 1}, {R::Character, "7", 1},
     {R::Character, "8", 1}, {R::Character, "9", 1}, {R::Character, "0", 1}, {R::Character, "-", 1},
     {R::Character, "=", 1}, {R::Backspace, "", 2}},
    {{R::Tab, "", 1.5}, {R::Character, "q", 1}, {R::Character, "w", 1}, {R::Character, "e", 1},
     {R::Character, "r", 1}, {R::Character, "t", 1}, {R::Character, "y", 1}, {R::Character, "u", 1},
     {R::Character, "i", 1}, {R::Character, "o", 1}, {R::Character, "p", 1}, {R::Character, "[", 1},
     {R::Character, "]", 1}, {R::Character, "\\", 1.5}},
    {{R::CapsLock, "", 1.75}, {R::Character, "a", 1}, {R::Character, "s", 1}, {R::Character, "d", 1},
     {R::Character, "f", 1}, {R::Character, "g", 1}, {R::Character, "h", 1}, {R::Character, "j", 1},
     {R::Character, "k", 1}, {R::Character, "l", 1}, {R::Character, ";", 1}, {R::Character, "'", 1},
     {R::Enter, "", 2.25}},
    {{R::Shift, "", 2.25}, {R::Character, "z", 1}, {R::Character, "x", 1}, {R::Character, "c", 1},
     {R::Character, "v", 1}, {R::Character, "b", 1}, {R::Character, "n", 1}, {R::Character, "m", 1},
     {R::Character, ",", 1}, {R::Character, ".", 1}, {R::Character, "/", 1}, {R::Shift, "", 2.75}},
    {{R::Ctrl, "", 1.5}, {R::Windows, "", 1.25}, {R::Alt, "", 1.25}, {R::Space, "", 7},
     {R::Alt, "", 1.25}, {R::Menu, "", 1.25}, {R::Ctrl, "", 1.5}},
};
// clang-format on

constexpr double kRowUnits = 15;

// The case fills columns 2..670 and rows 6..243. Keys start at the very top:
// the Q key's characters must sit high (see kQKeyLowerCharacterSquare), which
// leaves no room for a rim above the top row. The space below the last row
// shows the case's front edge.
const Rect kCase{2, 6, 671, 244};
constexpr double kKeysLeft = 10;
constexpr double kKeysRight = 662;
constexpr double kKeysTop = 6;
constexpr double kRowPitch = 44;
constexpr double kGap = 2;  // dark space between neighbouring caps

// The cap's sides as seen from above and a little in front: thin at the back,
// deep at the front.
constexpr double kSideBevel = 4;
constexpr double kBackBevel = 1.5;
constexpr double kFrontBevel = 7;

std::vector<Key> LayOutKeys() {
  const double unit = (kKeysRight - kKeysLeft) / kRowUnits;
  std::vector<Key> keys;
  for (size_t row = 0; row < kRows.size(); ++row) {
    double units = 0;
    const double top = kKeysTop + kRowPitch * row;
    for (const KeySlot& slot : kRows[row]) {
      Key key{slot.role, slot.id, {}, {}};
      // Whole pixels, so cap edges stay crisp.
      key.outer.left = std::round(kKeysLeft + units * unit);
      units += slot.units;
      key.outer.right = std::round(kKeysLeft + units * unit) - kGap;
      key.outer.top = top;
      key.outer.bottom = top + kRowPitch - kGap;
      key.face = {key.outer.left + kSideBevel, key.outer.top + kBackBevel,
                  key.outer.right - kSideBevel, key.outer.bottom - kFrontBevel};
      keys.push_back(key);
    }
    if (units != kRowUnits)
      throw std::logic_error("keyboard row " + std::to_string(row) + " is not 15 units wide");
  }
  return keys;
}

}  // namespace

Rect KeyboardCase() { return kCase; }

const std::vector<Key>& KeyboardKeys() {
  static const std::vector<Key> keys = LayOutKeys();
  return keys;
}

const Key& CharacterKey(std::string_view id) {
  for (const Key& key : KeyboardKeys())
    if (key.role == KeyRole::Character && key.id == id) return key;
  throw std::out_of_range("no character key \"" + std::string(id) + "\"");
}

const Key& KeyWithRole(KeyRole role) {
  for (const Key& key : KeyboardKeys())
    if (key.role == role) return key;
  throw std::out_of_range("no key with that role");
}

const std::vector<std::string>& CharacterKeyIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> result;
    for (const auto& row : kRows)
      for (const KeySlot& slot : row)
        if (slot.role == KeyRole::Character) result.push_back(slot.id);
    return result;
  }();
  return ids;
}
