/*
 * Runs the program with Form1, the hidden tray form, as the start-up form.
 */
#include <windows.h>

#include "forms/Runtime.h"
#include "tray/Form1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Runtime runtime(instance);
  return runtime.Run<Form1>(kForm1Properties);
}
