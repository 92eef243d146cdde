// The application icon: the letter KA in red on a transparent ground, as a
// 32 x 32, 16-colour Windows icon file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kIconSize = 32;
// [row][column], top row first; true: opaque.
using IconShape = std::array<std::array<bool, kIconSize>, kIconSize>;

IconShape RenderIconShape();
std::vector<uint8_t> EncodeIcon(const IconShape& shape);

// The resource statements that hold an icon file of one image in the program:
// the icon group IDI_APPLICATION_ICON naming image IDI_APPLICATION_ICON_IMAGE,
// numbered as fixed, which the ICON statement would not allow. ASCII, for
// both MinGW's windres and MSVC's rc, after ResourceIds.h. Throws
// std::invalid_argument if the file holds other than one image.
std::string IconResourceScript(const std::vector<uint8_t>& iconFile);
