// Run beside a planted shell32.dll, with Wine told to prefer a native copy
// (WINEDLLOVERRIDES=shell32=n,b) so that the plant could be picked up at all.
#include <windows.h>

#include <gtest/gtest.h>

#include "forms/Win32Routines.h"

namespace {

constexpr DWORD kPlantedAnswer = 0x5EED;

TEST(PlantedDll, TheBindingCallsTheSystemsShellNotifyIcon) {
  Win32Routines routines;
  unsigned char form[88] = {};
  const BOOL answer =
      routines.Call<ShellNotifyIconAFn>(Win32Routine::ShellNotifyIconA, 2 /* NIM_DELETE */, form);
  EXPECT_NE(static_cast<DWORD>(answer), kPlantedAnswer);
  EXPECT_NE(routines.LastError(), kPlantedAnswer);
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
  EXPECT_EQ(static_cast<DWORD>(notify(2, form)), kPlantedAnswer);
}

}  // namespace
