// The benchmark's Windows-side driver: starts the programs, drives them the
// way the tray menu does (WM_COMMAND posted to the hidden window), watches
// the tray and the screen, and prints one JSON line a measurement.
//
//   bench_driver <command> <rounds or cycles> <protocol>:<label>=<exe> ...
//
// Commands: startup, open, switch, exit, memory, cycles (see Commands.h).
// Protocols: menu (the program's own menu commands), minimal (the minimal
// tray+viewer's), tray (a tray icon only). The first program is the program.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "forms/RuntimeError.h"

namespace {

struct Command {
  const wchar_t* name;
  int (*run)(int, const std::vector<ProgramEntry>&);
};

constexpr Command kCommands[] = {
    {L"startup", RunStartUp}, {L"open", RunOpen},     {L"switch", RunSwitch},
    {L"exit", RunExit},       {L"memory", RunMemory}, {L"cycles", RunCycles},
};

int Usage() {
  std::fprintf(stderr,
               "usage: bench_driver startup|open|switch|exit|memory|cycles <count>"
               " menu:<label>=<exe> [menu|minimal|tray:<label>=<exe> ...]\n");
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 4) return Usage();
  std::vector<ProgramEntry> programs(argc - 3);
  for (int i = 3; i < argc; ++i)
    if (!ParseProgramEntry(argv[i], programs[i - 3])) return Usage();
  if (programs.front().protocol != Protocol::Menu) return Usage();
  for (const Command& command : kCommands) {
    if (std::wstring(argv[1]) != command.name) continue;
    try {
      return command.run(_wtoi(argv[2]), programs);
    } catch (const RuntimeError& error) {
      std::fprintf(stderr, "bench_driver: %s (error %lu)\n", error.what(), error.SystemError());
      return 1;
    }
  }
  return Usage();
}
