#pragma once

#include <array>

#include "viewers/ViewerForm.h"

class Runtime;

// What choosing a layout in the tray menu does: show its viewer, unload the
// other four in ascending order, and for the first layout ask Windows for the
// Bengali (India) keyboard.
struct LayoutChoice {
  int menuItem;
  Viewer shown;
  bool requestsBengaliKeyboard;
};

extern const std::array<LayoutChoice, 5> kLayoutChoices;

inline constexpr char kBengaliKeyboardLayout[] = "00000445";

void ChooseLayout(Runtime& runtime, const LayoutChoice& choice);
