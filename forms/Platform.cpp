/*
 * Passes each platform call straight to the Win32 routine it wraps, so a test subclass can
 * override any single one while the others still reach Windows.
 */
#include "Platform.h"

#include "Handles.h"
#include "RuntimeError.h"

Platform& Platform::Windows() {
  // Built on the first call and shared by every caller until the process ends.
  static Platform windows;
  return windows;
}

HMODULE Platform::LoadLibraryFile(const wchar_t* file, DWORD flags) {
  return LoadLibraryExW(file, nullptr, flags);
}

FARPROC Platform::FindRoutine(HMODULE library, const char* entry) {
  return GetProcAddress(library, entry);
}

BOOL Platform::TrackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner) {
  return TrackPopupMenuEx(menu, flags, at.x, at.y, owner, nullptr);
}

Platform::DotsPerInch Platform::ScreenDotsPerInch() {
  ScreenDC screen;
  // A null screen DC raises at once rather than reading device caps from nothing.
  if (!screen.Get()) RaiseLastError("read the screen");
  return {GetDeviceCaps(screen.Get(), LOGPIXELSX), GetDeviceCaps(screen.Get(), LOGPIXELSY)};
}

void Platform::ReportError(const std::wstring& title, const std::wstring& text) {
  MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
