#include "tray/LayoutSwitching.h"

#include "forms/Runtime.h"
#include "tray/Form1.h"

const std::array<LayoutChoice, 5> kLayoutChoices = {{
    {MenuVisible, Viewer::Form2, true},
    {MenuInscript, Viewer::Form3, false},
    {MenuUnimeranthi, Viewer::Form4, false},
    {MenuDravik, Viewer::Form5, false},
    {MenuQuorin, Viewer::Form6, false},
}};

void ChooseLayout(Runtime& runtime, const LayoutChoice& choice) {
  // Shown before the others close, so the switch never leaves the screen bare.
  DefaultInstance(runtime, choice.shown).Show();
  for (Viewer viewer : kViewers) {
    if (viewer != choice.shown) DefaultInstance(runtime, viewer).Unload();
  }
  if (choice.requestsBengaliKeyboard) {
    runtime.Routines().Call<LoadKeyboardLayoutAFn>(Win32Routine::LoadKeyboardLayoutA,
                                                   kBengaliKeyboardLayout, KLF_SUBSTITUTE_OK);
  }
}
