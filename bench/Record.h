#pragma once

// The driver's output: one JSON line a measurement, each opened with the same
// fields, so the report can tell runs, warm-ups and the shell's process apart.
#include <string>

#include "tests/support/JsonWriter.h"

void EmitLine(const JsonWriter& json);

// {"test":..,"program":..,"round":..,"warm_up":..,"shell_pid":.. and the
// caller's members; the caller closes the object. Round 0 warms up.
JsonWriter BeginRecord(const char* test, const std::string& program, int round);

class Program;
struct Opened;

// `key`: {what WriteSnapshot reads about the running program}.
void WriteProgramSnapshot(JsonWriter& json, const char* key, Program& program);

// A layout chosen: the timings of Opened, and whether it was done.
void WriteOpened(JsonWriter& json, const Opened& opened);

// Starts the program afresh for a run; if it does not come up with its icon,
// closes the run's record with the error, writes it and stops the program.
bool StartOrRecordError(Program& program, JsonWriter& json);
