#pragma once

// Process control: the measured programs started, told what the tray menu
// tells them, and ended.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// The longest wait for anything a program is asked to do.
inline constexpr double kTimeoutMs = 20000;

// How a program is driven: the program's own menu commands, the minimal
// tray+viewer's commands, or none (a tray icon only).
enum class Protocol { Menu, Minimal, TrayOnly };

struct ProgramEntry {
  std::string label;
  Protocol protocol;
  std::wstring exe;
};

// "menu:label=exe", "minimal:label=exe" or "tray:label=exe"; false if not.
bool ParseProgramEntry(const std::wstring& argument, ProgramEntry& entry);

// The programs in the order of a round: rotated by one each round, so that
// none is always first (or always after the same one).
std::vector<std::size_t> RoundOrder(std::size_t count, int round);

class Program {
 public:
  explicit Program(ProgramEntry entry) : entry_(std::move(entry)) {}
  ~Program() { Stop(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts the exe; false if it could not be started.
  bool Start();
  // Polls for the hidden window; false on timeout.
  bool WaitHiddenWindow();
  // Starts it and waits for its hidden window, its icon docked (unless it
  // has none) and its message loop idle.
  bool StartReady();
  // WM_COMMAND to the hidden window, as the tray menu sends it.
  void Post(unsigned command) const;
  // Asks the program to end as closing its hidden window does; true if it
  // ended by itself.
  bool Stop();

  const ProgramEntry& Entry() const { return entry_; }
  HANDLE Handle() const { return process_.hProcess; }
  DWORD Id() const { return process_.dwProcessId; }
  HWND Hidden() const { return hidden_; }
  // The Linux process behind it, found on the first call; 0 if not found.
  int UnixPid();
  // Forgets the process without waiting: it ended by itself.
  void Ended();

 private:
  ProgramEntry entry_;
  PROCESS_INFORMATION process_{};
  HWND hidden_ = nullptr;
  int unixPid_ = 0;
};

// Waits until the tray host has `wanted` icons docked; false on timeout.
bool WaitDockedCount(int wanted, double timeoutMs);

// The Windows process id of Wine's shell (explorer.exe: the desktop and the
// tray), 0 if none runs.
DWORD ShellProcessId();

// Every program started and ready (StartReady), in the order given; empty if
// one did not start.
std::vector<std::unique_ptr<Program>> StartAll(const std::vector<ProgramEntry>& entries);

// The programs, none started yet: each run starts its own.
std::vector<std::unique_ptr<Program>> Unstarted(const std::vector<ProgramEntry>& entries);

// Calls run(program, round) for each program in each round, the warm-up
// round 0 and `rounds` more, in the order of that round.
template <class Run>
void ForEachRound(std::vector<std::unique_ptr<Program>>& programs, int rounds, Run&& run) {
  for (int round = 0; round <= rounds; ++round)
    for (std::size_t p : RoundOrder(programs.size(), round)) run(*programs[p], round);
}
