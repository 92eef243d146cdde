#pragma once

#include <cstdint>

// The tray icon reports mouse activity as WM_MOUSEMOVE with the mouse message
// in the low half of lParam; the run time hands that on as an X in twips.
// Undoes that: X / TwipsPerPixelX, rounded to the nearest whole number, ties
// to even. A division fault or a quotient outside 32 bits is a run-time error.
std::int32_t DecodeTrayMessage(float x, float twipsPerPixelX);
