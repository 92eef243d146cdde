#pragma once

#include "viewers/ViewerForm.h"

class Runtime;

// What choosing a layout in the tray menu does: show its viewer, unload the
// other four in ascending order, and where the layout says so ask Windows for
// the Bengali (India) keyboard.
void ChooseLayout(Runtime& runtime, Viewer chosen);

inline constexpr char kBengaliKeyboardLayout[] = "00000445";
