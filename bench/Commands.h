#pragma once

// The driver's commands, a file each. Each prints one JSON line a
// measurement and returns the process's exit code. `rounds` rounds follow
// one warm-up round (round 0); the programs take turns in an order rotated
// every round. The first program is the program itself: the layouts and
// their pictures are read from its exe.
#include <vector>

#include "Process.h"

// Process start → its icon docked in the tray.
int RunStartUp(int rounds, const std::vector<ProgramEntry>& programs);
// A layout chosen with no viewer on screen → its picture whole on screen.
int RunOpen(int rounds, const std::vector<ProgramEntry>& programs);
// A layout chosen with another's viewer on screen → the new picture whole on
// screen and the old window destroyed.
int RunSwitch(int rounds, const std::vector<ProgramEntry>& programs);
// "Exit" chosen with a viewer open → the process ended and its icon gone.
int RunExit(int rounds, const std::vector<ProgramEntry>& programs);
// Memory of a fresh process: after start-up, with one viewer, after every
// layout was shown once (the last still open), and with that one closed.
int RunMemory(int rounds, const std::vector<ProgramEntry>& programs);
// GDI objects, windows and memory before and after `cycles` cycles of
// open → switch → close, each program in turn.
int RunCycles(int cycles, const std::vector<ProgramEntry>& programs);
