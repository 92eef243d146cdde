#pragma once

// What the benchmark reads about a process from outside (or about itself):
// time, private memory, GDI and USER objects, the tray host's docked icons.
#include <windows.h>

#include <map>

class JsonWriter;

double NowMs();

// Private bytes: PrivateUsage of PROCESS_MEMORY_COUNTERS_EX. Wine leaves that
// field 0 and fills PagefileUsage, which Windows defines as the same commit
// charge; then that field is used and named.
struct PrivateMemory {
  SIZE_T bytes = 0;
  const char* field = "";
};
PrivateMemory ReadPrivateMemory(HANDLE process);

// GetGuiResources as the system answers it, with the thread's last error.
struct GuiResources {
  DWORD gdi = 0;
  DWORD user = 0;
  DWORD error = 0;
};
GuiResources ReadGuiResources(HANDLE process);

// Live GDI objects of a process, counted in its GDI handle table (the table
// PEB.GdiSharedHandleTable points to), by object type.
struct GdiObjects {
  bool ok = false;
  int total = 0;
  std::map<int, int> byType;
};
GdiObjects CountGdiObjects(HANDLE process);

// Windows (top-level, child and message-only) whose thread is in the process.
int CountWindows(DWORD processId);

// Tray icons the X tray host has docked: visible icon windows of Wine's X11
// driver inside the host's windows (the X tray has embedded them there).
int CountDockedTrayIcons();

// The process's hidden top-level window (the first that is not an IME one).
HWND FindHiddenWindow(DWORD processId);

// A visible top-level window of the process other than `except`.
HWND FindVisibleWindow(DWORD processId, HWND except);

// "gdi_objects" and "get_gui_resources" as JSON members.
void WriteGdiObjects(JsonWriter& json, const GdiObjects& gdi);
void WriteGuiResources(JsonWriter& json, const GuiResources& gui);

// Everything above about one process as members of the open JSON object:
// private memory, the Linux process's resident memory (`unixPid` 0: not
// known), GDI objects, windows and GetGuiResources' answer.
void WriteSnapshot(JsonWriter& json, HANDLE process, DWORD processId, int unixPid);
