// The program's own code (forms, viewers, tray) driven in this process:
// layout choices posted to Form1's window as the tray menu posts them, the
// viewer closed with WM_CLOSE, messages and paints delivered here. Counts the
// GDI and USER objects of this process and its private memory before and
// after the cycles, and prints one JSON object.
//
//   bench_leak_harness <cycles>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Probes.h"
#include "forms/Runtime.h"
#include "tray/Form1.h"
#include "viewers/ViewerForm.h"

namespace {

// USER handles: the low word indexes the handle table from 0x20 in steps of
// 2; a high word of 0 matches any generation.
constexpr UINT kFirstUserHandle = 0x20;
constexpr UINT kLastUserHandle = 0xffef;

using GetCursorFrameInfoFn = HCURSOR WINAPI(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

struct UserObjects {
  int windows = 0;
  int menus = 0;
  int iconsAndCursors = 0;
  int acceleratorTables = 0;
  int Total() const { return windows + menus + iconsAndCursors + acceleratorTables; }
};

// Windows by enumeration; menus, icons/cursors and accelerator tables by
// asking about every handle value (these checks only accept this process's
// objects and create nothing).
UserObjects CountUserObjects() {
  static auto* frameInfo = reinterpret_cast<GetCursorFrameInfoFn*>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo")));
  UserObjects objects;
  objects.windows = CountWindows(GetCurrentProcessId());
  for (UINT value = kFirstUserHandle; value <= kLastUserHandle; value += 2) {
    const auto handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(value));
    if (IsMenu(static_cast<HMENU>(handle))) ++objects.menus;
    DWORD rate = 0;
    DWORD steps = 0;
    if (frameInfo && frameInfo(static_cast<HCURSOR>(handle), 0, 0, &rate, &steps))
      ++objects.iconsAndCursors;
    if (CopyAcceleratorTableW(static_cast<HACCEL>(handle), nullptr, 0) > 0)
      ++objects.acceleratorTables;
  }
  return objects;
}

std::string Snapshot() {
  std::string json = "{";
  json += SnapshotMembers(GetCurrentProcess(), GetCurrentProcessId());
  const UserObjects user = CountUserObjects();
  json += ",\"user_objects\":{\"total\":" + std::to_string(user.Total());
  json += ",\"windows\":" + std::to_string(user.windows);
  json += ",\"menus\":" + std::to_string(user.menus);
  json += ",\"icons_and_cursors\":" + std::to_string(user.iconsAndCursors);
  json += ",\"accelerator_tables\":" + std::to_string(user.acceleratorTables) + "}}";
  return json;
}

// Delivers what is queued, paints included, until nothing is left.
void Pump(Runtime& runtime) {
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    bool painted = false;
    for (Viewer viewer : kViewers) {
      ViewerForm& form = DefaultInstance(runtime, viewer);
      if (form.IsLoaded() && GetUpdateRect(form.hWnd(), nullptr, FALSE)) {
        UpdateWindow(form.hWnd());
        painted = true;
      }
    }
    if (!painted && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

bool OnlyShown(Runtime& runtime, int shown) {
  for (int i = 0; i < static_cast<int>(std::size(kViewers)); ++i) {
    if (DefaultInstance(runtime, kViewers[i]).Visible() != (i == shown)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  // Run-time errors are counted and printed, not shown in a message box.
  struct Counting : Platform {
    void ReportError(const std::wstring&, const std::wstring& text) override {
      ++errors;
      std::fprintf(stderr, "%ls\n", text.c_str());
    }
    int errors = 0;
  } platform;
  Runtime runtime(GetModuleHandleW(nullptr), platform);
  const int& errors = platform.errors;
  HWND form1 = runtime.StartUp<Form1>(kForm1Properties).hWnd();
  Pump(runtime);
  const std::string initial = Snapshot();

  int failures = 0;
  const int count = static_cast<int>(kLayouts.size());
  auto cycle = [&](int k) {
    const int a = k % count;
    const int b = (k + 1) % count;
    PostMessageW(form1, WM_COMMAND, MenuCommand(LayoutMenuItem(a)), 0);
    Pump(runtime);
    const bool opened = OnlyShown(runtime, a);
    PostMessageW(form1, WM_COMMAND, MenuCommand(LayoutMenuItem(b)), 0);
    Pump(runtime);
    const bool switched = OnlyShown(runtime, b);
    ViewerForm& shown = DefaultInstance(runtime, kViewers[b]);
    if (shown.IsLoaded()) PostMessageW(shown.hWnd(), WM_CLOSE, 0, 0);
    Pump(runtime);
    const bool closed = OnlyShown(runtime, -1);
    if (!opened || !switched || !closed) ++failures;
  };

  for (int k = 0; k < 10; ++k) cycle(k);  // warm-up: first loads of everything
  const std::string before = Snapshot();
  const double start = NowMs();
  for (int k = 0; k < cycles; ++k) cycle(k);
  const double elapsed = NowMs() - start;
  const std::string after = Snapshot();

  std::printf(
      "{\"test\":\"harness\",\"program\":\"program code in-process\",\"cycles\":%d,"
      "\"failures\":%d,\"runtime_errors\":%d,\"elapsed_ms\":%.3f,\"initial\":%s,\"before\":%s,"
      "\"after\":%s}\n",
      cycles, failures, errors, elapsed, initial.c_str(), before.c_str(), after.c_str());
  std::fflush(stdout);
  return failures == 0 && errors == 0 ? 0 : 1;
}
