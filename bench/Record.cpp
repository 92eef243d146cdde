/*
 * Builds and prints the driver's JSON records: BeginRecord opens an object with the fields every
 * record shares, the Write helpers add members to it, and the caller closes the object before
 * EmitLine prints it as one line.
 */
#include "Record.h"

#include <cstdio>

#include "Probes.h"
#include "Process.h"
#include "Viewers.h"

void EmitLine(const JsonWriter& json) {
  std::printf("%s\n", json.Text().c_str());
  // Flushed at once, so each record leaves stdout's buffer as soon as it is written.
  std::fflush(stdout);
}

JsonWriter BeginRecord(const char* test, const std::string& program, int round) {
  JsonWriter json;
  json.BeginObject();
  json.Key("test").String(test);
  json.Key("program").String(program);
  json.Key("round").Int(round);
  json.Key("warm_up").Bool(round == 0);
  json.Key("shell_pid").Int(ShellProcessId());
  return json;
}

void WriteProgramSnapshot(JsonWriter& json, const char* key, Program& program) {
  json.Key(key).BeginObject();
  WriteSnapshot(json, program.Handle(), program.Id(), program.UnixPid());
  json.EndObject();
}

void WriteOpened(JsonWriter& json, const Opened& opened) {
  json.Key("done").Bool(opened.Done());
  // An unfinished opening reports -1 rather than a partial time.
  json.Key("ms").Number(opened.Done() ? opened.Ms() : -1);
  json.Key("window_ms").Number(opened.windowMs);
  json.Key("rows_ms").Number(opened.painted.rowsMs);
  json.Key("whole_ms").Number(opened.painted.wholeMs);
  json.Key("mismatched_pixels_when_rows_matched").Int(opened.painted.mismatchesAtRows);
  json.Key("previous_gone_ms").Number(opened.previousGoneMs);
  json.Key("window_found").Bool(opened.window != nullptr);
}

bool StartOrRecordError(Program& program, JsonWriter& json) {
  if (program.StartReady()) return true;
  // The object is closed here, so after a false return the caller must not close or emit it again.
  json.Key("error").String("did not start with its icon").EndObject();
  EmitLine(json);
  program.Stop();
  return false;
}
