// The application icon: the letter KA in red on a transparent ground, as a
// 32 x 32, 16-colour Windows icon file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kIconSize = 32;
// [row][column], top row first; true: opaque.
using IconShape = std::array<std::array<bool, kIconSize>, kIconSize>;

IconShape RenderIconShape();
std::vector<uint8_t> EncodeIcon(const IconShape& shape);
