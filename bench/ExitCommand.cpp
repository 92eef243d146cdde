// "Exit" chosen with a viewer open → the process ended and its icon gone
// from the tray. Every run starts the program afresh and opens a layout, the
// next one each round, before the clock starts.
#include "Commands.h"
#include "Probes.h"
#include "Record.h"
#include "Viewers.h"

namespace {

void ExitRun(ViewerWatch& watch, Program& program, int round) {
  JsonWriter json = BeginRecord("exit", program.Entry().label, round);
  const int docked = CountDockedTrayIcons();
  if (!StartOrRecordError(program, json)) return;
  const std::size_t layout = static_cast<std::size_t>(round) % watch.Layouts().Count();
  const Opened opened = watch.Choose(program, layout);
  json.Key("layout").Int(static_cast<std::int64_t>(layout)).Key("viewer_open").Bool(opened.Done());
  Sleep(300);

  // Both ends are polled together, lightly: the process's handle signalled,
  // the tray back to the icons it held before.
  double endedMs = -1;
  double iconGoneMs = -1;
  const double start = NowMs();
  program.Post(ExitCommand(program.Entry().protocol));
  while ((endedMs < 0 || iconGoneMs < 0) && NowMs() - start < kTimeoutMs) {
    if (endedMs < 0 && WaitForSingleObject(program.Handle(), 0) == WAIT_OBJECT_0)
      endedMs = NowMs() - start;
    if (iconGoneMs < 0 && CountDockedTrayIcons() == docked) iconGoneMs = NowMs() - start;
    Sleep(1);
  }
  const bool done = endedMs >= 0 && iconGoneMs >= 0;
  json.Key("done").Bool(done);
  json.Key("ms").Number(done ? std::max(endedMs, iconGoneMs) : -1);
  json.Key("process_ended_ms").Number(endedMs);
  json.Key("icon_gone_ms").Number(iconGoneMs);
  json.EndObject();
  EmitLine(json);
  if (endedMs >= 0) {
    program.Ended();
  } else {
    program.Stop();
  }
  if (const std::optional<POINT> origin = watch.Origin(program, layout))
    WaitCleared(watch.Screen(), watch.Shown(layout), *origin);
  WaitDockedCount(docked, 5000);
  Sleep(200);
}

}  // namespace

int RunExit(int rounds, const std::vector<ProgramEntry>& entries) {
  return RunFreshStarts(rounds, entries, ExitRun);
}
