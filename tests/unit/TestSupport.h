#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/Runtime.h"
#include "viewers/ViewerForm.h"

// One call the program made through the routine binding.
struct ShellCall {
  DWORD message;
  std::array<unsigned char, 88> bytes;
};

// Everything the program handed to Windows through the binding, and the
// windows it made and destroyed, in one ordered log.
struct Recorded {
  std::vector<std::string> events;
  std::vector<ShellCall> shellCalls;
  BOOL shellAnswer = TRUE;
  // Runs inside the recorded Shell_NotifyIconA, after the call is logged.
  std::function<void(const ShellCall&)> onShellCall;
  // Runs inside the recorded SetWindowPos, after the call is logged.
  std::function<void(HWND)> onSetWindowPos;
};
Recorded& Record();

std::string Narrow(const std::wstring& text);
std::string WindowTitle(HWND window);
std::int32_t ReadInt32(const unsigned char* bytes);
// The window a recorded call names (its hWnd field).
HWND WindowOf(const ShellCall& call);
// "Form2" to "Form6", as the log names the viewers.
std::string FormName(Viewer viewer);

// A run time with the three routines recorded instead of called, run-time
// errors collected instead of shown, and top-level windows logged as they
// are created ("create <title>") and destroyed ("destroy <title>").
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  ~ProgramTest() override;

  // Delivers every message already queued for this thread.
  static void PumpMessages();

  Runtime runtime{GetModuleHandleW(nullptr)};
  std::vector<std::string> errors;

 private:
  HHOOK hook_ = nullptr;
};
