// A layout chosen while another's viewer is on screen → the new picture
// whole on screen and the old window destroyed. In every round each program
// opens the first layout, then switches to each next one around the menu.
#include "Commands.h"
#include "Probes.h"
#include "Record.h"
#include "Viewers.h"

namespace {

void SwitchRound(ViewerWatch& watch, Program& program, int round) {
  const MeasuredLayouts& layouts = watch.Layouts();
  std::size_t shownLayout = 0;
  HWND shown = watch.Choose(program, shownLayout).window;
  for (std::size_t k = 0; shown && k < layouts.Count(); ++k) {
    const std::size_t next = layouts.Next(shownLayout);
    const Opened opened = watch.Choose(program, next, std::make_pair(shown, shownLayout));
    JsonWriter json = BeginRecord("switch", program.Entry().label, round);
    json.Key("from_layout").Int(static_cast<std::int64_t>(shownLayout));
    json.Key("layout").Int(static_cast<std::int64_t>(next));
    WriteOpened(json, opened);
    json.EndObject();
    EmitLine(json);
    if (!opened.Done()) {
      // Leave no window behind for the next program's watch.
      watch.CloseEverything(program);
      return;
    }
    shown = opened.window;
    shownLayout = next;
    Sleep(100);
  }
  if (shown) watch.CloseAndClear(program, shown, shownLayout);
  Sleep(100);
}

}  // namespace

int RunSwitch(int rounds, const std::vector<ProgramEntry>& entries) {
  return RunSideBySide(
      entries, [&](ViewerWatch& watch, std::vector<std::unique_ptr<Program>>& programs) {
        ForEachRound(programs, rounds,
                     [&](Program& program, int round) { SwitchRound(watch, program, round); });
      });
}
