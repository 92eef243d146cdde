/*
 * Reads Linux /proc from inside Wine through its Z: drive path. ReadAll reads a file whole, and
 * EnvironmentEntry, FileName and StartTicks pull single fields out of environ, a path and stat.
 * ReadUnixMemory parses four resident-memory lines of status. FindUnixPid walks the numeric
 * directories of /proc and keeps processes whose first command-line argument has the wanted
 * lower-cased file name and whose WINEPREFIX entry equals this process's own, preferring the
 * latest start time.
 */
#include "UnixProcess.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <sstream>

namespace {

constexpr wchar_t kProc[] = L"Z:\\proc\\";

// Files of /proc report no size: read until the end.
std::string ReadAll(const std::wstring& path) {
  std::string text;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened yields an empty string.
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD read = 0;
  // Reading stops when ReadFile fails or reads zero bytes, the end of the file.
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  return text;
}

// The NUL-separated entry of /proc/<pid>/environ that starts with `name=`.
std::string EnvironmentEntry(const std::string& variables, const std::string& name) {
  const std::string wanted = name + "=";
  for (std::size_t at = 0; at < variables.size();) {
    const std::size_t end = variables.find('\0', at);
    // The last entry may have no trailing NUL; substr with npos then takes the rest. For
    // "A=1\0WINEPREFIX=/p", the second pass returns "WINEPREFIX=/p", name included, so callers
    // compare name and value together.
    const std::string entry = variables.substr(at, end == std::string::npos ? end : end - at);
    if (entry.starts_with(wanted)) return entry;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring FileName(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return Lower(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// Start time in clock ticks since boot: field 22 of /proc/<pid>/stat.
unsigned long long StartTicks(const std::string& stat) {
  const std::size_t close = stat.rfind(')');  // the name may hold spaces
  if (close == std::string::npos) return 0;
  // The text after ") " begins at field 3, so the loop counts from 3 and the 20th token read is
  // field 22.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
  }
  // A stat with fewer than 22 fields gives 0.
  return 0;
}

}  // namespace

UnixMemory ReadUnixMemory(int unixPid) {
  UnixMemory memory;
  std::istringstream status(ReadAll(kProc + std::to_wstring(unixPid) + L"\\status"));
  std::string line;
  int found = 0;
  while (std::getline(status, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    // strtoll stops at the " kB" suffix: "RssAnon:    1234 kB" gives 1234.
    const std::int64_t kib = std::strtoll(line.c_str() + colon + 1, nullptr, 10);
    if (key == "RssAnon") memory.rssAnonKiB = kib, ++found;
    if (key == "RssFile") memory.rssFileKiB = kib, ++found;
    if (key == "RssShmem") memory.rssShmemKiB = kib, ++found;
    if (key == "VmSwap") memory.vmSwapKiB = kib, ++found;
  }
  // ok needs all four keys counted; otherwise the values read so far are returned with ok false.
  memory.ok = found == 4;
  return memory;
}

int FindUnixPid(const std::wstring& exePath) {
  const std::string prefix =
      EnvironmentEntry(ReadAll(std::wstring(kProc) + L"self\\environ"), "WINEPREFIX");
  const std::wstring wanted = FileName(exePath);
  int best = 0;
  unsigned long long bestStart = 0;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((std::wstring(kProc) + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    wchar_t* end = nullptr;
    const long pid = std::wcstol(entry.cFileName, &end, 10);
    // Only all-digit names are processes: "self" parses to 0, and names such as "12a" leave
    // characters after the number.
    if (pid <= 0 || *end != L'\0') continue;
    const std::wstring directory = kProc + std::wstring(entry.cFileName) + L"\\";
    // The first argument: the exe as Wine started it, a Windows or a Unix path.
    const std::string command = ReadAll(directory + L"cmdline");
    // cmdline arguments are NUL-separated; the first is taken and widened one byte to one wchar_t
    // before its file name is compared.
    const std::string first = command.substr(0, command.find('\0'));
    if (FileName(std::wstring(first.begin(), first.end())) != wanted) continue;
    if (EnvironmentEntry(ReadAll(directory + L"environ"), "WINEPREFIX") != prefix) continue;
    const unsigned long long start = StartTicks(ReadAll(directory + L"stat"));
    // With >= the later of two equal start times wins in directory order, and the first match
    // always wins, even with a start of 0.
    if (!best || start >= bestStart) {
      best = static_cast<int>(pid);
      bestStart = start;
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return best;
}
