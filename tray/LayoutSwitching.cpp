#include "tray/LayoutSwitching.h"

#include "forms/Runtime.h"

void ChooseLayout(Runtime& runtime, Viewer chosen) {
  // Shown before the others close, so the switch never leaves the screen bare.
  DefaultInstance(runtime, chosen).Show();
  for (Viewer viewer : kViewers) {
    if (viewer != chosen) DefaultInstance(runtime, viewer).Unload();
  }
  if (LayoutOf(chosen).requestsBengaliKeyboard) {
    runtime.Routines().Call<LoadKeyboardLayoutAFn>(Win32Routine::LoadKeyboardLayoutA,
                                                   kBengaliKeyboardLayout, KLF_SUBSTITUTE_OK);
  }
}
