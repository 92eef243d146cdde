// Where everything stands in a keyboard picture: the case, every key, and the
// places on a key where its characters are written. Pixels, origin top-left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

enum class KeyRole {
  Character,
  Backspace,
  Tab,
  CapsLock,
  Enter,
  Shift,
  Ctrl,
  Windows,
  Alt,
  Space,
  Menu
};

struct Key {
  KeyRole role;
  std::string id;  // the US character of a character key, unshifted; empty otherwise
  Rect outer;      // the whole cap, sides included
  Rect face;       // the flat top that carries the legends
};

inline constexpr int kPictureWidth = 676;
inline constexpr int kPictureHeight = 249;

// Offsets from a key's outer top-left corner to the writing positions on it.
inline constexpr double kLegendLeft = 9;
inline constexpr double kUpperBaseline = 14;
inline constexpr double kLowerBaseline = 29;
inline constexpr double kLegendRightMargin = 6;

// The area that holds the lower character of the Q key. The Q key's position
// is chosen so that this character lands here.
inline constexpr Rect kQKeyLowerCharacterSquare{83, 63, 101, 81};

Rect KeyboardCase();
const std::vector<Key>& KeyboardKeys();
const Key& CharacterKey(std::string_view id);
const Key& KeyWithRole(KeyRole role);

// The 47 character keys, row by row, left to right.
const std::vector<std::string>& CharacterKeyIds();
