#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

#include "Handles.h"
#include "Platform.h"

// The Win32 routines that the program's own code calls by name. Each is looked
// up in its library on its first call, never imported, so no routine is bound
// before it is needed and every call passes one place that tests can watch.
enum class Win32Routine { ShellNotifyIconA, SetWindowPos, LoadKeyboardLayoutA, Count };

struct Win32RoutineName {
  const wchar_t* library;
  const char* entry;
};

inline constexpr std::array<Win32RoutineName, static_cast<std::size_t>(Win32Routine::Count)>
    kWin32RoutineNames = {{
        {L"shell32.dll", "Shell_NotifyIconA"},
        {L"user32.dll", "SetWindowPos"},
        {L"user32.dll", "LoadKeyboardLayoutA"},
    }};

using ShellNotifyIconAFn = BOOL WINAPI(DWORD message, void* data);
using SetWindowPosFn = BOOL WINAPI(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                                   UINT flags);
using LoadKeyboardLayoutAFn = HKL WINAPI(const char* id, UINT flags);

class Win32Routines {
 public:
  using Names = std::array<Win32RoutineName, static_cast<std::size_t>(Win32Routine::Count)>;

  explicit Win32Routines(Platform& platform = Platform::Windows(),
                         const Names& names = kWin32RoutineNames)
      : platform_(platform), names_(names) {}

  // Calls the routine and keeps the thread's last error of that call.
  template <typename Fn, typename... Args>
  auto Call(Win32Routine routine, Args... args) {
    // Through a plain function pointer type: the address is typed only here.
    auto fn = reinterpret_cast<Fn*>(reinterpret_cast<void (*)()>(Address(routine)));
    auto result = fn(args...);
    lastError_ = GetLastError();
    return result;
  }

  // The address a call would go to; looks it up on first use.
  FARPROC Address(Win32Routine routine);

  DWORD LastError() const { return lastError_; }

 private:
  static std::size_t Index(Win32Routine routine) { return static_cast<std::size_t>(routine); }
  HMODULE LoadFromSystemDirectory(const wchar_t* library);

  Platform& platform_;
  Names names_;
  std::array<FARPROC, static_cast<std::size_t>(Win32Routine::Count)> addresses_{};
  std::array<UniqueLibrary, static_cast<std::size_t>(Win32Routine::Count)> libraries_;
  DWORD lastError_ = 0;
};
