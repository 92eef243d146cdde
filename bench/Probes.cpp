/*
 * Gathers what can be read about a process from outside and writes it as JSON members: time,
 * commit charge, GetGuiResources' answer, live GDI objects counted in the process's own handle
 * table, its windows, and the tray icons the X host has docked. The window searches run through
 * EnumWindows callbacks that share a small state struct passed as the LPARAM. The tray count walks
 * Wine's foreign-window tree by class.
 */
#include "Probes.h"

#include <psapi.h>
#include <winternl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "UnixProcess.h"
#include "tests/support/JsonWriter.h"

namespace {

// One entry of the GDI handle table: 8 bytes object, 4 owner, 2 unique,
// 1 type, 1 flags, 8 user pointer; 0x10000 entries.
constexpr std::size_t kGdiEntrySize = 24;
constexpr std::size_t kGdiTypeOffset = 14;
constexpr std::size_t kGdiEntries = 0x10000;
// PEB.GdiSharedHandleTable in a 32-bit process.
constexpr std::size_t kPebGdiTableOffset = 0x94;

// Wine's X11 driver: a window of the X tray host, and a docked icon.
constexpr wchar_t kForeignClass[] = L"__wine_x11_foreign_window";
constexpr wchar_t kTrayIconClass[] = L"__winex11_tray_icon";
// Foreign windows stand for the X windows from the root down to the icon's
// socket: one level under trayer's panel, five under IceWM's taskbar.
constexpr int kMostForeignLevels = 8;

// Exact, case-sensitive comparison of the class name, read into a 128-character buffer.
bool ClassIs(HWND window, const wchar_t* name) {
  wchar_t found[128] = {};
  GetClassNameW(window, found, 128);
  return std::wcscmp(found, name) == 0;
}

struct WindowCount {
  DWORD processId;
  int count;
};

// Counts the window if its thread belongs to the process. Returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CountIfOurs(HWND window, LPARAM state) {
  auto* s = reinterpret_cast<WindowCount*>(state);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == s->processId) ++s->count;
  return TRUE;
}

// Counts the window itself, which EnumChildWindows leaves out, then everything below it.
BOOL CALLBACK CountTreeIfOurs(HWND window, LPARAM state) {
  CountIfOurs(window, state);
  EnumChildWindows(window, CountIfOurs, state);  // every descendant
  return TRUE;
}

struct WindowSearch {
  DWORD processId;
  HWND except;
  bool visible;
  HWND found;
};

// Takes the first top-level window of the process whose visibility matches the search, skipping
// the excepted window and IME windows. Returning FALSE ends EnumWindows, so found is the first
// such window in z-order.
BOOL CALLBACK FindTopLevel(HWND window, LPARAM state) {
  auto* s = reinterpret_cast<WindowSearch*>(state);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != s->processId || window == s->except || ClassIs(window, L"IME")) return TRUE;
  if ((IsWindowVisible(window) != FALSE) != s->visible) return TRUE;
  s->found = window;
  return FALSE;
}

// Found by class, a few calls a level, so polling stays light on the
// wineserver the measured programs need.
int CountIconsUnder(HWND foreign, int levels) {
  int count = 0;
  HWND icon = nullptr;
  // With a null parent, icons are not looked for at the top level; only the foreign windows there
  // are descended into. For example, (nullptr, 8) counts visible icons under foreign windows
  // nested up to 8 levels deep.
  if (foreign) {
    while ((icon = FindWindowExW(foreign, icon, kTrayIconClass, nullptr)))
      if (IsWindowVisible(icon)) ++count;
  }
  if (levels == 0) return count;
  HWND child = nullptr;
  while ((child = FindWindowExW(foreign, child, kForeignClass, nullptr)))
    count += CountIconsUnder(child, levels - 1);
  return count;
}

}  // namespace

double NowMs() {
  // The counter frequency does not change while the system runs, so it is queried once, on the
  // first call.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / frequency;
}

PrivateMemory ReadPrivateMemory(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return {0, "unavailable"};
  // A zero PrivateUsage is taken as unfilled, so the fallback field's value and name are returned.
  if (counters.PrivateUsage != 0) return {counters.PrivateUsage, "PrivateUsage"};
  return {counters.PagefileUsage, "PagefileUsage"};
}

GuiResources ReadGuiResources(HANDLE process) {
  GuiResources result;
  // Clearing the last error first lets a genuine zero count, with error 0, be told apart from a
  // failure.
  SetLastError(ERROR_SUCCESS);
  result.gdi = GetGuiResources(process, GR_GDIOBJECTS);
  result.user = GetGuiResources(process, GR_USEROBJECTS);
  result.error = GetLastError();
  return result;
}

GdiObjects CountGdiObjects(HANDLE process) {
  GdiObjects result;
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) !=
      0)
    return result;
  // The table pointer is read as a 4-byte DWORD, as in a 32-bit process. A null pointer leaves the
  // result not ok.
  DWORD table = 0;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process,
                         reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset,
                         &table, sizeof table, &read) ||
      table == 0)
    return result;
  // The whole table, 0x10000 entries of 24 bytes (1,572,864 bytes), is read in one call. Any
  // partial read gives up.
  std::vector<unsigned char> entries(kGdiEntries * kGdiEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<UINT_PTR>(table)),
                         entries.data(), entries.size(), &read) ||
      read != entries.size())
    return result;
  for (std::size_t i = 0; i < kGdiEntries; ++i) {
    const int type = entries[i * kGdiEntrySize + kGdiTypeOffset];
    // Entries with type byte 0 are not counted. Every other entry adds to the total and to its
    // type's tally.
    if (type == 0) continue;
    ++result.total;
    ++result.byType[type];
  }
  result.ok = true;
  return result;
}

int CountWindows(DWORD processId) {
  WindowCount state{processId, 0};
  EnumWindows(CountTreeIfOurs, reinterpret_cast<LPARAM>(&state));
  // EnumWindows does not reach message-only windows, so they are walked separately under
  // HWND_MESSAGE.
  HWND messageOnly = nullptr;
  while ((messageOnly = FindWindowExW(HWND_MESSAGE, messageOnly, nullptr, nullptr)))
    CountTreeIfOurs(messageOnly, reinterpret_cast<LPARAM>(&state));
  return state.count;
}

// Starting from the desktop (null parent) lets the walk begin at Wine's top-level foreign windows.
int CountDockedTrayIcons() { return CountIconsUnder(nullptr, kMostForeignLevels); }

HWND FindHiddenWindow(DWORD processId) {
  WindowSearch search{processId, nullptr, false, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindVisibleWindow(DWORD processId, HWND except) {
  WindowSearch search{processId, except, true, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void WriteSnapshot(JsonWriter& json, HANDLE process, DWORD processId, int unixPid) {
  // Memory first: the counting below allocates and frees.
  const PrivateMemory memory = ReadPrivateMemory(process);
  // Without a known Linux pid, the resident memory stays not ok and unix_status is written as
  // null.
  const UnixMemory resident = unixPid ? ReadUnixMemory(unixPid) : UnixMemory{};
  const GdiObjects gdi = CountGdiObjects(process);
  const GuiResources gui = ReadGuiResources(process);
  json.Key("private_bytes").Int(static_cast<std::int64_t>(memory.bytes));
  json.Key("private_field").String(memory.field);
  json.Key("unix_status");
  if (resident.ok) {
    json.BeginObject();
    json.Key("rss_anon_kib").Int(resident.rssAnonKiB);
    json.Key("rss_file_kib").Int(resident.rssFileKiB);
    json.Key("rss_shmem_kib").Int(resident.rssShmemKiB);
    json.Key("vm_swap_kib").Int(resident.vmSwapKiB);
    json.EndObject();
  } else {
    json.Raw("null");
  }
  WriteGdiObjects(json, gdi);
  json.Key("windows").Int(CountWindows(processId));
  WriteGuiResources(json, gui);
}

void WriteGdiObjects(JsonWriter& json, const GdiObjects& gdi) {
  json.Key("gdi_objects");
  if (!gdi.ok) {
    json.Raw("null");
    return;
  }
  json.BeginObject().Key("total").Int(gdi.total).Key("by_type").BeginObject();
  // std::map keeps type numbers ascending, so the by_type keys come out in numeric order, as
  // strings.
  for (const auto& [type, count] : gdi.byType) json.Key(std::to_string(type)).Int(count);
  json.EndObject().EndObject();
}

void WriteGuiResources(JsonWriter& json, const GuiResources& gui) {
  json.Key("get_gui_resources").BeginObject();
  json.Key("gdi").Int(gui.gdi);
  json.Key("user").Int(gui.user);
  json.Key("last_error").Int(gui.error);
  json.EndObject();
}
