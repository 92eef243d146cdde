// The routine binding: looked up by library and entry name on first call,
// from the system directory only (by its full path where Windows refuses the
// search flag), with the last error kept after each call.
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// Works out the expected address on its own, from a module already loaded or else from the system
// directory alone.
FARPROC SystemAddress(const wchar_t* library, const char* entry) {
  HMODULE module = GetModuleHandleW(library);
  if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return GetProcAddress(module, entry);
}

std::wstring SystemDirectory() {
  wchar_t directory[MAX_PATH];
  // GetSystemDirectoryW returns the length without the terminator. The path has no trailing
  // backslash, so 709 adds one.
  return std::wstring(directory, GetSystemDirectoryW(directory, MAX_PATH));
}

// Records every library load; a platform that predates the search flag
// refuses it as Windows 7 without its update does.
class LoadRecorder : public Platform {
 public:
  explicit LoadRecorder(bool refusesSearchFlag) : refusesSearchFlag_(refusesSearchFlag) {}

  // Records every request before answering. A refused flag sets ERROR_INVALID_PARAMETER; every
  // other load goes to the real loader.
  HMODULE LoadLibraryFile(const wchar_t* file, DWORD flags) override {
    loads.push_back({file, flags});
    if (refusesSearchFlag_ && (flags & LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return Platform::LoadLibraryFile(file, flags);
  }

  struct Load {
    std::wstring file;
    DWORD flags;
  };
  std::vector<Load> loads;

 private:
  bool refusesSearchFlag_;
};

TEST(RoutineBinding, FindsEachRoutineInItsSystemLibraryWithOrWithoutTheSearchFlag) {
  const struct {
    Win32Routine routine;
    const wchar_t* library;
    const char* entry;
  } routines[] = {
      {Win32Routine::ShellNotifyIconA, L"shell32.dll", "Shell_NotifyIconA"},
      {Win32Routine::SetWindowPos, L"user32.dll", "SetWindowPos"},
      {Win32Routine::LoadKeyboardLayoutA, L"user32.dll", "LoadKeyboardLayoutA"},
  };
  // Each pass gets its own platform and a new binding, so nothing looked up in one pass carries
  // into the other.
  for (bool oldWindows : {false, true}) {
    LoadRecorder platform(oldWindows);
    Win32Routines binding(platform);
    for (const auto& r : routines) {
      // Cleared for each routine. The expected lists show a routine loading its library even when
      // the one before used the same library.
      platform.loads.clear();
      FARPROC address = binding.Address(r.routine);
      EXPECT_EQ(address, SystemAddress(r.library, r.entry)) << r.entry;
      // Loads are not cleared before this second call, so any further load would show in the
      // comparison at 718.
      EXPECT_EQ(binding.Address(r.routine), address) << r.entry << ": looked up once";

      // The system directory only: by the flag, or by the full path where the
      // flag is refused. Never a bare name, which would search beside the
      // program first.
      std::vector<std::wstring> expected = {std::wstring(r.library) + L" search system32"};
      // After the refusal, exactly one more load follows: the full system path with the altered
      // search path flag.
      if (oldWindows)
        expected.push_back(SystemDirectory() + L"\\" + r.library + L" altered search path");
      std::vector<std::wstring> actual;
      for (const auto& load : platform.loads) {
        // Any other flags are shown as a number, so an unexpected load reads clearly in the
        // failure.
        actual.push_back(load.file + (load.flags == LOAD_LIBRARY_SEARCH_SYSTEM32
                                          ? L" search system32"
                                      : load.flags == LOAD_WITH_ALTERED_SEARCH_PATH
                                          ? L" altered search path"
                                          : L" flags " + std::to_wstring(load.flags)));
      }
      EXPECT_EQ(actual, expected) << r.entry << (oldWindows ? ", flag refused" : "");
    }
  }
}

TEST(RoutineBinding, AnyOtherRefusalOfTheSearchIsARunTimeErrorWithoutASecondLoad) {
  struct Refusing : Platform {
    // Every load fails with ERROR_MOD_NOT_FOUND, not the refusal that triggers the full-path
    // retry.
    HMODULE LoadLibraryFile(const wchar_t*, DWORD) override {
      ++loads;
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    int loads = 0;
  } platform;
  Win32Routines binding(platform);
  try {
    binding.Address(Win32Routine::ShellNotifyIconA);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    // The error carries the last error left by the failed load.
    EXPECT_EQ(error.SystemError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
  // One load only: this failure is not retried by full path.
  EXPECT_EQ(platform.loads, 1);
}

// The last error the routine leaves, whether it failed or succeeded; set to
// a sentinel first, so a binding that kept nothing shows.
BOOL WINAPI SucceedsLeaving1234(HWND, HWND, int, int, int, int, UINT) {
  SetLastError(0x1234);
  return TRUE;
}
BOOL WINAPI FailsLeaving5678(HWND, HWND, int, int, int, int, UINT) {
  SetLastError(0x5678);
  return FALSE;
}

TEST(RoutineBinding, KeepsTheLastErrorOfEachCallFailedOrNot) {
  struct StandIn : Platform {
    // Returns next whatever the module and name, so Call runs the test function.
    FARPROC FindRoutine(HMODULE, const char*) override { return next; }
    FARPROC next = nullptr;
  } platform;
  const struct {
    const char* label;
    SetWindowPosFn* routine;
    BOOL result;
    DWORD lastError;
  } cases[] = {
      {"failing", &FailsLeaving5678, FALSE, 0x5678},
      {"succeeding", &SucceedsLeaving1234, TRUE, 0x1234},
  };
  for (const auto& c : cases) {
    // Converting through void (*)() passes between the two function pointer types.
    platform.next = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(c.routine));
    Win32Routines binding(platform);
    SetLastError(0xDEAD);
    EXPECT_EQ(binding.Call<SetWindowPosFn>(Win32Routine::SetWindowPos, nullptr, HWND_TOPMOST, 0, 0,
                                           0, 0, SWP_NOMOVE | SWP_NOSIZE),
              c.result)
        << c.label;
    // LastError gives the value left right after the call, even when the call succeeded.
    EXPECT_EQ(binding.LastError(), c.lastError) << c.label;
  }
}

TEST(RoutineBinding, CallsTheRealRoutine) {
  Win32Routines binding;
  // A hidden 1 by 1 popup window, enough to call the real routine on.
  HWND window =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(binding.Call<SetWindowPosFn>(Win32Routine::SetWindowPos, window, HWND_TOPMOST, 0, 0,
                                           0, 0, SWP_NOMOVE | SWP_NOSIZE));
  // The topmost extended style proves that the real routine ran.
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  DestroyWindow(window);
}

TEST(RoutineBinding, AMissingLibraryOrEntryIsARunTimeError) {
  const struct {
    const char* label;
    // One library and entry pair per routine, in the same order as the routines in the first test.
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
    Win32Routines routines(Platform::Windows(), c.names);
    try {
      routines.Address(Win32Routine::ShellNotifyIconA);
      ADD_FAILURE() << c.label << ": no error";
    } catch (const RuntimeError& error) {
      // Whether the library or the entry is missing, the error carries a nonzero system error.
      EXPECT_NE(error.SystemError(), 0u) << c.label;
    }
    // One routine failing to bind leaves the others usable.
    EXPECT_NE(routines.Address(Win32Routine::SetWindowPos), nullptr) << c.label;
  }
}

}  // namespace
