#pragma once

#include <windows.h>

#include <string>

// Where the run time meets the machine or the user in a way a test cannot
// drive for real: the libraries its routines live in, the user's choice in a
// pop-up menu, the screen's resolution and the message box that reports a
// run-time error. The program runs this class as it is; a test hands the run
// time a subclass that stands in for one piece and passes the rest on.
class Platform {
 public:
  virtual ~Platform() = default;

  // The one the program runs on.
  static Platform& Windows();

  virtual HMODULE LoadLibraryFile(const wchar_t* file, DWORD flags);
  virtual FARPROC FindRoutine(HMODULE library, const char* entry);

  // Shows the menu and returns when the user has chosen or dismissed it; a
  // chosen item's WM_COMMAND is posted to the owner.
  virtual BOOL TrackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner);

  struct DotsPerInch {
    int x;
    int y;
  };
  virtual DotsPerInch ScreenDotsPerInch();

  virtual void ReportError(const std::wstring& title, const std::wstring& text);
};
