// GDI objects, windows and memory before and after many cycles of open →
// switch → close, driven from outside; one program at a time.
#include <tuple>

#include "Commands.h"
#include "Probes.h"
#include "Record.h"
#include "Viewers.h"

namespace {

// Opens layout a, switches to the next, closes that.
bool Cycle(ViewerWatch& watch, Program& program, int k) {
  const std::size_t a = static_cast<std::size_t>(k) % watch.Layouts().Count();
  const std::size_t b = watch.Layouts().Next(a);
  const Opened first = watch.Choose(program, a);
  if (!first.Done()) return false;
  const Opened second = watch.Choose(program, b, std::make_pair(first.window, a));
  if (!second.Done()) return false;
  return watch.CloseAndClear(program, second.window, b);
}

void CyclesRun(ViewerWatch& watch, Program& program, int cycles) {
  for (int k = 0; k < 10; ++k) Cycle(watch, program, k);  // warm-up, as in everyday use
  Sleep(500);
  JsonWriter json = BeginRecord("cycles", program.Entry().label, 1);
  WriteProgramSnapshot(json, "before", program);
  int done = 0;
  int failures = 0;
  double elapsedMs = 0;
  // Read halfway too: a leak grows in both halves, a cache fills once.
  for (const auto& [from, to, key] :
       {std::tuple(0, cycles / 2, "middle"), std::tuple(cycles / 2, cycles, "after")}) {
    const double start = NowMs();
    for (int k = from; k < to; ++k) {
      if (Cycle(watch, program, k)) {
        ++done;
        continue;
      }
      ++failures;
      Sleep(500);  // let a slow window catch up before the next cycle
      watch.CloseEverything(program);
    }
    elapsedMs += NowMs() - start;
    Sleep(1000);
    WriteProgramSnapshot(json, key, program);
  }
  json.Key("cycles").Int(done).Key("failures").Int(failures).Key("elapsed_ms").Number(elapsedMs);
  json.EndObject();
  EmitLine(json);
}

}  // namespace

int RunCycles(int cycles, const std::vector<ProgramEntry>& entries) {
  const MeasuredLayouts layouts(entries.front().exe);
  layouts.Emit();
  ViewerWatch watch(layouts);
  for (const ProgramEntry& entry : entries) {
    Program program(entry);
    if (!program.StartReady()) return 1;
    if (&entry == &entries.front() && !watch.LearnShownArea(program)) return 1;
    CyclesRun(watch, program, cycles);
  }
  return 0;
}
