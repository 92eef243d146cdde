/*
 * Parses the program arguments, rotates their order per round, and runs each measured program
 * through its life. Start creates the process, WaitHiddenWindow and the docked-icon count tell
 * when it is ready, Post sends it commands, and Stop or Ended release its handle. The destructor
 * calls Stop, so dropping a Program asks its process to end and terminates it after 10 seconds.
 */
#include "Process.h"

#include <tlhelp32.h>

#include <cstdio>

#include "Probes.h"
#include "UnixProcess.h"

bool ParseProgramEntry(const std::wstring& argument, ProgramEntry& entry) {
  const std::size_t colon = argument.find(L':');
  const std::size_t equals = argument.find(L'=');
  // The first colon and the first equals sign split the argument, so the exe path may hold colons.
  // For example, "tray:base=C:\x.exe" gives protocol tray, label base and exe C:\x.exe.
  if (colon == std::wstring::npos || equals == std::wstring::npos || equals < colon) return false;
  const std::wstring protocol = argument.substr(0, colon);
  if (protocol == L"menu") {
    entry.protocol = Protocol::Menu;
  } else if (protocol == L"minimal") {
    entry.protocol = Protocol::Minimal;
  } else if (protocol == L"tray") {
    entry.protocol = Protocol::TrayOnly;
  } else {
    return false;
  }
  const std::wstring label = argument.substr(colon + 1, equals - colon - 1);
  entry.label.assign(label.begin(), label.end());  // labels are ASCII
  entry.exe = argument.substr(equals + 1);
  return true;
}

std::vector<std::size_t> RoundOrder(std::size_t count, int round) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < count; ++i)
    order.push_back((i + static_cast<std::size_t>(round)) % count);
  return order;
}

bool Program::Start() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + entry_.exe + L"\"";
  // The exe's own folder, the path up to its last slash or backslash, becomes the working
  // directory.
  const std::wstring directory = entry_.exe.substr(0, entry_.exe.find_last_of(L"\\/"));
  unixPid_ = 0;
  if (!CreateProcessW(entry_.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.c_str(), &startup, &process_))
    return false;
  CloseHandle(process_.hThread);
  return true;
}

bool Program::WaitHiddenWindow() {
  const double start = NowMs();
  while (!(hidden_ = FindHiddenWindow(Id()))) {
    if (NowMs() - start > kTimeoutMs) return false;
    Sleep(1);
  }
  return true;
}

bool Program::StartReady() {
  const int docked = CountDockedTrayIcons();
  // The docked count is taken before starting, so ready means exactly one icon more than before.
  if (!Start() || !WaitHiddenWindow() || !WaitDockedCount(docked + 1, kTimeoutMs)) return false;
  WaitForInputIdle(Handle(), 5000);
  return true;
}

void Program::Post(unsigned command) const { PostMessageW(hidden_, WM_COMMAND, command, 0); }

bool Program::Stop() {
  if (!process_.hProcess) return true;
  if (!hidden_) hidden_ = FindHiddenWindow(Id());
  if (hidden_) PostMessageW(hidden_, WM_CLOSE, 0, 0);
  // The process gets 10 seconds to answer WM_CLOSE before it is terminated. The result says only
  // whether it ended within that time.
  const bool ended = WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process_.hProcess, 1);
  Ended();
  return ended;
}

void Program::Ended() {
  if (process_.hProcess) CloseHandle(process_.hProcess);
  process_ = {};
  hidden_ = nullptr;
  unixPid_ = 0;
}

int Program::UnixPid() {
  // A 0 from FindUnixPid is not cached, so each call retries until a pid is found.
  if (!unixPid_ && process_.hProcess) unixPid_ = FindUnixPid(entry_.exe);
  return unixPid_;
}

bool WaitDockedCount(int wanted, double timeoutMs) {
  const double start = NowMs();
  // The test is equality, not at least: a higher count also keeps waiting, so this serves both for
  // an icon appearing and for icons going away.
  while (CountDockedTrayIcons() != wanted) {
    if (NowMs() - start > timeoutMs) return false;
    Sleep(5);
  }
  return true;
}

DWORD ShellProcessId() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  // Takes the first explorer.exe in the snapshot, matched case-insensitively, and stops there.
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, L"explorer.exe") == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

std::vector<std::unique_ptr<Program>> Unstarted(const std::vector<ProgramEntry>& entries) {
  std::vector<std::unique_ptr<Program>> programs;
  for (const ProgramEntry& entry : entries) programs.push_back(std::make_unique<Program>(entry));
  return programs;
}

std::vector<std::unique_ptr<Program>> StartAll(const std::vector<ProgramEntry>& entries) {
  std::vector<std::unique_ptr<Program>> programs;
  for (const ProgramEntry& entry : entries) {
    programs.push_back(std::make_unique<Program>(entry));
    if (!programs.back()->StartReady()) {
      std::fprintf(stderr, "%s did not start with its icon\n", entry.label.c_str());
      // Returning early destroys the programs already started, and each destructor stops its
      // process.
      return {};
    }
  }
  return programs;
}
