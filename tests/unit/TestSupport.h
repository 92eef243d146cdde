#pragma once

#include <windows.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/Platform.h"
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

// One pop-up the program asked for, as the user would have met it.
struct Popup {
  HWND owner;
  bool ownerInForeground;  // when the menu was tracked
  UINT flags;
  POINT at;
  std::vector<std::wstring> items;
  int defaultItem;  // position, -1 for none
};

// Stands in for Windows where a test must: the three routines are recorded
// instead of called, a pop-up is answered from a queue of choices instead of
// waiting for a user, run-time errors are collected instead of shown, and the
// screen's resolution can be set.
class TestPlatform : public Platform {
 public:
  FARPROC FindRoutine(HMODULE library, const char* entry) override;
  BOOL TrackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner) override;
  DotsPerInch ScreenDotsPerInch() override;
  void ReportError(const std::wstring& title, const std::wstring& text) override;

  // The captions of the items to choose, one a pop-up; an empty queue, or a
  // caption the pop-up does not show, dismisses it.
  std::deque<std::wstring> choices;
  // Runs as a pop-up is tracked, before the choice is made.
  std::function<void(const Popup&)> onPopup;
  std::vector<Popup> popups;
  std::optional<DotsPerInch> dotsPerInch;
  std::vector<std::string> errors;
};

std::string Narrow(const std::wstring& text);
std::string WindowTitle(HWND window);
std::int32_t ReadInt32(const unsigned char* bytes);
// The window a recorded call names (its hWnd field).
HWND WindowOf(const ShellCall& call);
// A run time on the test platform, with top-level windows logged as they are
// created ("create <title>") and destroyed ("destroy <title>"); Form1, whose
// title a viewer shares, as "Form1".
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  ~ProgramTest() override;

  // Delivers every message already queued for this thread.
  static void PumpMessages();

  TestPlatform platform;
  Runtime runtime{GetModuleHandleW(nullptr), platform};

 private:
  HHOOK hook_ = nullptr;
};
