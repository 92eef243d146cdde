// Process start → its icon docked in the tray, each program started afresh
// in every round while Wine's shell (the tray's host) keeps running.
#include <cstdio>

#include "Commands.h"
#include "Probes.h"
#include "Record.h"

namespace {

void StartUpRun(Program& program, int round) {
  const int docked = CountDockedTrayIcons();
  JsonWriter json = BeginRecord("startup", program.Entry().label, round);
  const double start = NowMs();
  if (!program.Start()) {
    json.Key("error").String("CreateProcess failed").EndObject();
    EmitLine(json);
    return;
  }
  // Only the tray is watched while the clock runs, and lightly: a busy
  // watcher would slow the wineserver the starting program needs.
  double iconMs = -1;
  while (NowMs() - start < kTimeoutMs) {
    if (CountDockedTrayIcons() > docked) {
      iconMs = NowMs() - start;
      break;
    }
    Sleep(2);
  }
  program.WaitHiddenWindow();
  // The same settling for every program before its memory is read.
  WaitForInputIdle(program.Handle(), 5000);
  Sleep(500);
  json.Key("icon_docked_ms").Number(iconMs);
  WriteProgramSnapshot(json, "after_startup", program);
  const bool endedByItself = program.Stop();
  const bool iconGone = WaitDockedCount(docked, 5000);
  json.Key("ended_by_itself").Bool(endedByItself).Key("icon_removed").Bool(iconGone).EndObject();
  EmitLine(json);
  Sleep(200);
}

}  // namespace

int RunStartUp(int rounds, const std::vector<ProgramEntry>& entries) {
  std::vector<std::unique_ptr<Program>> programs = Unstarted(entries);
  ForEachRound(programs, rounds, StartUpRun);
  return 0;
}
