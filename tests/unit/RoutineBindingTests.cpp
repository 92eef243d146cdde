// The routine binding: looked up by library and entry name on first call,
// from the system directory only, with the last error kept after each call.
#include <string>

#include "TestSupport.h"

namespace {

FARPROC SystemAddress(const wchar_t* library, const char* entry) {
  HMODULE module = GetModuleHandleW(library);
  if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return GetProcAddress(module, entry);
}

TEST(RoutineBinding, FindsEachRoutineInItsSystemLibrary) {
  Win32Routines routines;
  const struct {
    Win32Routine routine;
    const wchar_t* library;
    const char* entry;
  } cases[] = {
      {Win32Routine::ShellNotifyIconA, L"shell32.dll", "Shell_NotifyIconA"},
      {Win32Routine::SetWindowPos, L"user32.dll", "SetWindowPos"},
      {Win32Routine::LoadKeyboardLayoutA, L"user32.dll", "LoadKeyboardLayoutA"},
  };
  for (const auto& c : cases) {
    FARPROC address = routines.Address(c.routine);
    EXPECT_EQ(address, SystemAddress(c.library, c.entry)) << c.entry;
    EXPECT_EQ(routines.Address(c.routine), address) << c.entry << ": looked up once";
  }
}

TEST(RoutineBinding, KeepsTheLastErrorOfEachCall) {
  Win32Routines routines;
  SetLastError(0xDEAD);
  routines.Call<SetWindowPosFn>(Win32Routine::SetWindowPos, reinterpret_cast<HWND>(0x4321),
                                HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(routines.LastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
  SetLastError(0xDEAD);
  EXPECT_TRUE(routines.Call<SetWindowPosFn>(Win32Routine::SetWindowPos, window, HWND_TOPMOST, 0,
                                            0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  DestroyWindow(window);
}

TEST(RoutineBinding, AMissingLibraryOrEntryIsARunTimeError) {
  const struct {
    const char* label;
    Win32Routines::Names names;
  } cases[] = {
      {"library",
       {{{L"no-such-library-here.dll", "Shell_NotifyIconA"},
         {L"user32.dll", "SetWindowPos"},
         {L"user32.dll", "LoadKeyboardLayoutA"}}}},
      {"entry",
       {{{L"shell32.dll", "No_Such_Entry"},
         {L"user32.dll", "SetWindowPos"},
         {L"user32.dll", "LoadKeyboardLayoutA"}}}},
  };
  for (const auto& c : cases) {
    Win32Routines routines(c.names);
    try {
      routines.Address(Win32Routine::ShellNotifyIconA);
      ADD_FAILURE() << c.label << ": no error";
    } catch (const RuntimeError& error) {
      EXPECT_NE(error.SystemError(), 0u) << c.label;
    }
    EXPECT_NE(routines.Address(Win32Routine::SetWindowPos), nullptr) << c.label;
  }
}

}  // namespace
