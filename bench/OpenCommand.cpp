// A layout chosen with no viewer on screen → its picture whole on screen.
// The programs run side by side; each opening is closed again before the next.
#include "Commands.h"
#include "Probes.h"
#include "Record.h"
#include "Viewers.h"

int RunOpen(int rounds, const std::vector<ProgramEntry>& entries) {
  return RunSideBySide(
      entries, [&](ViewerWatch& watch, std::vector<std::unique_ptr<Program>>& programs) {
        for (int round = 0; round <= rounds; ++round) {
          for (std::size_t layout = 0; layout < watch.Layouts().Count(); ++layout) {
            for (std::size_t p : RoundOrder(programs.size(), round)) {
              Program& program = *programs[p];
              const Opened opened = watch.Choose(program, layout);
              JsonWriter json = BeginRecord("open", program.Entry().label, round);
              json.Key("layout").Int(static_cast<std::int64_t>(layout));
              WriteOpened(json, opened);
              if (opened.window)
                json.Key("closed").Bool(watch.CloseAndClear(program, opened.window, layout));
              json.EndObject();
              EmitLine(json);
              Sleep(100);
            }
          }
        }
      });
}
