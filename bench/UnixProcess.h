#pragma once

// The Linux process behind a Wine process, read through Wine's Z: drive
// (the Unix root): which one it is, and what of it is resident.
#include <windows.h>

#include <cstdint>
#include <string>

// /proc/<pid>/status: resident anonymous memory (Wine's private memory),
// resident file-backed memory (mapped images and other files, shared pages
// included) and shared memory, in KiB as the kernel counts them.
struct UnixMemory {
  bool ok = false;
  std::int64_t rssAnonKiB = 0;
  std::int64_t rssFileKiB = 0;
  std::int64_t rssShmemKiB = 0;
  std::int64_t vmSwapKiB = 0;
};
UnixMemory ReadUnixMemory(int unixPid);

// The Unix pid of a process of this Wine prefix started from the exe at
// `exePath` (the file name is compared); the newest if several, 0 if none.
// Wine names no Unix pid to Windows processes; this is the process whose
// command line starts with the exe and whose WINEPREFIX is this process's.
int FindUnixPid(const std::wstring& exePath);
