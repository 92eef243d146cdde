// Run beside a planted shell32.dll, with Wine told to prefer a native copy
// (WINEDLLOVERRIDES=shell32=n,b) so that the plant could be picked up at all.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "forms/Win32Routines.h"

namespace {

constexpr DWORD kPlantedAnswer = 0x5EED;

void ExpectTheSystemsShellNotifyIcon(Platform& platform) {
  Win32Routines routines(platform);
  unsigned char form[88] = {};
  const BOOL answer =
      routines.Call<ShellNotifyIconAFn>(Win32Routine::ShellNotifyIconA, NIM_DELETE, form);
  EXPECT_NE(static_cast<DWORD>(answer), kPlantedAnswer);
  EXPECT_NE(routines.LastError(), kPlantedAnswer);
}

TEST(PlantedDll, TheBindingCallsTheSystemsShellNotifyIcon) {
  ExpectTheSystemsShellNotifyIcon(Platform::Windows());
}

// Windows 7 without the update that brought LOAD_LIBRARY_SEARCH_SYSTEM32
// refuses the flag; the binding's other road must not find the plant either.
TEST(PlantedDll, WithoutTheSearchFlagTheBindingStillCallsTheSystemsShellNotifyIcon) {
  struct Windows7 : Platform {
    HMODULE LoadLibraryFile(const wchar_t* file, DWORD flags) override {
      if (flags & LOAD_LIBRARY_SEARCH_SYSTEM32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      return Platform::LoadLibraryFile(file, flags);
    }
  } platform;
  ExpectTheSystemsShellNotifyIcon(platform);
}

// The control: a look-up by bare name does find the plant here, so the test
// above would fail against a binding that loaded by bare name.
TEST(PlantedDll, ABareNameLookUpWouldFindThePlant) {
  HMODULE module = LoadLibraryW(L"shell32.dll");
  ASSERT_NE(module, nullptr);
  auto notify = reinterpret_cast<ShellNotifyIconAFn*>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "Shell_NotifyIconA")));
  ASSERT_NE(notify, nullptr);
  unsigned char form[88] = {};
  EXPECT_EQ(static_cast<DWORD>(notify(NIM_DELETE, form)), kPlantedAnswer);
}

}  // namespace
