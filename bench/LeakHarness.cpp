// The program's own code (forms, viewers, tray) driven in this process:
// layout choices posted to Form1's window as the tray menu posts them, the
// viewer closed with WM_CLOSE, messages and paints delivered here. Counts the
// GDI and USER objects of this process and its private memory before and
// after the cycles, prints one JSON object, and fails (exit code 1, each
// growth named on stderr) if any of them grew: the leak test runs it so.
//
//   bench_leak_harness <cycles>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Probes.h"
#include "forms/Runtime.h"
#include "tests/support/JsonWriter.h"
#include "tray/Form1.h"
#include "viewers/ViewerForm.h"

namespace {

// USER handles: the low word indexes the handle table from 0x20 in steps of
// 2; a high word of 0 matches any generation.
constexpr UINT kFirstUserHandle = 0x20;
constexpr UINT kLastUserHandle = 0xffef;

// Private memory may grow by one page over the cycles without a leak: the
// commit charge moves in whole pages, and runs of the same code have ended
// 4 KiB above or below where they began (most end where they began).
constexpr std::int64_t kPrivateMemoryNoise = 4096;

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

// Everything counted at one moment; memory first, since counting allocates.
struct Counts {
  PrivateMemory memory;
  GdiObjects gdi;
  UserObjects user;
  GuiResources gui;
};

Counts CountNow() {
  Counts counts;
  counts.memory = ReadPrivateMemory(GetCurrentProcess());
  counts.gdi = CountGdiObjects(GetCurrentProcess());
  counts.user = CountUserObjects();
  counts.gui = ReadGuiResources(GetCurrentProcess());
  return counts;
}

void Write(JsonWriter& json, const char* key, const Counts& counts) {
  json.Key(key).BeginObject();
  json.Key("private_bytes").Int(static_cast<std::int64_t>(counts.memory.bytes));
  json.Key("private_field").String(counts.memory.field);
  WriteGdiObjects(json, counts.gdi);
  json.Key("user_objects").BeginObject();
  json.Key("total").Int(counts.user.Total());
  json.Key("windows").Int(counts.user.windows);
  json.Key("menus").Int(counts.user.menus);
  json.Key("icons_and_cursors").Int(counts.user.iconsAndCursors);
  json.Key("accelerator_tables").Int(counts.user.acceleratorTables);
  json.EndObject();
  WriteGuiResources(json, counts.gui);
  json.EndObject();
}

// What may not grow over the cycles, and by how much it may.
struct Limit {
  std::string what;
  std::int64_t before;
  std::int64_t after;
  std::int64_t allowed;
};

std::vector<Limit> Limits(const Counts& before, const Counts& after) {
  std::vector<Limit> limits = {
      {"GDI objects", before.gdi.total, after.gdi.total, 0},
      {"USER objects: windows", before.user.windows, after.user.windows, 0},
      {"USER objects: menus", before.user.menus, after.user.menus, 0},
      {"USER objects: icons and cursors", before.user.iconsAndCursors, after.user.iconsAndCursors,
       0},
      {"USER objects: accelerator tables", before.user.acceleratorTables,
       after.user.acceleratorTables, 0},
      {"private memory (bytes)", static_cast<std::int64_t>(before.memory.bytes),
       static_cast<std::int64_t>(after.memory.bytes), kPrivateMemoryNoise},
  };
  std::map<int, int> types = before.gdi.byType;
  for (const auto& [type, count] : after.gdi.byType) types.emplace(type, 0);
  for (const auto& [type, count] : types) {
    const auto was = before.gdi.byType.find(type);
    const auto is = after.gdi.byType.find(type);
    limits.push_back({"GDI objects of type " + std::to_string(type),
                      was == before.gdi.byType.end() ? 0 : was->second,
                      is == after.gdi.byType.end() ? 0 : is->second, 0});
  }
  return limits;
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
  const Counts initial = CountNow();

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
  const Counts before = CountNow();
  // Counted halfway too: a leak grows in both halves, a cache fills once.
  double start = NowMs();
  for (int k = 0; k < cycles / 2; ++k) cycle(k);
  double elapsed = NowMs() - start;
  const Counts middle = CountNow();
  start = NowMs();
  for (int k = cycles / 2; k < cycles; ++k) cycle(k);
  elapsed += NowMs() - start;
  const Counts after = CountNow();

  bool grew = false;
  for (const Limit& limit : Limits(before, after)) {
    if (limit.after - limit.before <= limit.allowed) continue;
    grew = true;
    std::fprintf(stderr, "%s grew from %lld to %lld over %d cycles (%lld allowed)\n",
                 limit.what.c_str(), static_cast<long long>(limit.before),
                 static_cast<long long>(limit.after), cycles,
                 static_cast<long long>(limit.allowed));
  }
  JsonWriter json;
  json.BeginObject();
  json.Key("test").String("harness");
  json.Key("program").String("program code in-process");
  json.Key("cycles").Int(cycles);
  json.Key("failures").Int(failures);
  json.Key("runtime_errors").Int(errors);
  json.Key("elapsed_ms").Number(elapsed);
  json.Key("private_memory_allowance").Int(kPrivateMemoryNoise);
  json.Key("grew").Bool(grew);
  Write(json, "initial", initial);
  Write(json, "before", before);
  Write(json, "middle", middle);
  Write(json, "after", after);
  json.EndObject();
  std::printf("%s\n", json.Text().c_str());
  std::fflush(stdout);
  if (failures) std::fprintf(stderr, "%d cycles did not show and close the viewers\n", failures);
  return failures == 0 && errors == 0 && !grew ? 0 : 1;
}
