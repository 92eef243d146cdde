// Memory of a fresh process of each program: after start-up; with one viewer
// open; after every layout was shown once, the last still open; and with
// that one closed. Read the same way, after the same settling, for each.
#include "Commands.h"
#include "Probes.h"
#include "Record.h"
#include "Viewers.h"

namespace {

// The states after start-up: a state whose viewer did not show is left out.
void ShowEveryLayout(ViewerWatch& watch, Program& program, JsonWriter& json) {
  const std::size_t last = watch.Layouts().Count() - 1;
  Opened opened = watch.Choose(program, 0);
  if (!opened.Done()) return;
  Sleep(300);
  WriteProgramSnapshot(json, "one_viewer", program);
  for (std::size_t layout = 1; layout <= last; ++layout) {
    opened = watch.Choose(program, layout, std::make_pair(opened.window, layout - 1));
    if (!opened.Done()) return;
    Sleep(100);
  }
  Sleep(200);
  WriteProgramSnapshot(json, "all_shown", program);
  watch.CloseAndClear(program, opened.window, last);
  Sleep(300);
  WriteProgramSnapshot(json, "all_shown_then_closed", program);
}

void MemoryRun(ViewerWatch& watch, Program& program, int round) {
  JsonWriter json = BeginRecord("memory", program.Entry().label, round);
  const int docked = CountDockedTrayIcons();
  if (!StartOrRecordError(program, json)) return;
  Sleep(500);
  json.Key("states").BeginObject();
  WriteProgramSnapshot(json, "start", program);
  if (program.Entry().protocol != Protocol::TrayOnly) ShowEveryLayout(watch, program, json);
  json.EndObject();
  json.Key("ended_by_itself").Bool(program.Stop()).EndObject();
  EmitLine(json);
  WaitDockedCount(docked, 5000);
  Sleep(200);
}

}  // namespace

int RunMemory(int rounds, const std::vector<ProgramEntry>& entries) {
  return RunFreshStarts(rounds, entries, MemoryRun);
}
