#pragma once

// Choosing layouts in a running program, as its tray menu does, and watching
// the screen until the chosen picture is there.
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MeasuredLayouts.h"
#include "Process.h"
#include "ScreenWatch.h"

struct Opened {
  HWND window = nullptr;
  bool switched = false;       // another viewer was on screen before
  double windowMs = -1;        // the window found visible (first openings only)
  Painted painted;             // the chosen picture on screen
  double previousGoneMs = -1;  // the viewer shown before destroyed (switches)

  // The chosen picture on screen and, after a switch, the old window gone.
  bool Done() const { return window && painted.Done() && (!switched || previousGoneMs >= 0); }
  double Ms() const { return switched ? std::max(painted.Ms(), previousGoneMs) : painted.Ms(); }
};

class ViewerWatch {
 public:
  explicit ViewerWatch(const MeasuredLayouts& layouts);

  const MeasuredLayouts& Layouts() const { return layouts_; }
  ScreenReader& Screen() { return screen_; }

  // The part of each picture compared: what the program's viewer shows of
  // it (its picture box's interior, inside the window's client area), read
  // from the windows after choosing each layout in `menuProgram` once.
  bool LearnShownArea(Program& menuProgram);
  ShownPicture Shown(std::size_t layout) const;

  // Chooses `layout` in the program and waits until its picture is on screen
  // and, for a switch (`previous` given: the viewer on screen and its
  // layout), until the old window is destroyed.
  //
  // Where this program showed this layout before, only that place on the
  // screen is watched while the clock runs (looking for windows would load
  // the wineserver the measured program needs). Otherwise the window is
  // looked for first, then its picture on the whole screen, and its place
  // is remembered.
  Opened Choose(Program& program, std::size_t layout,
                std::optional<std::pair<HWND, std::size_t>> previous = std::nullopt);

  // Closes the viewer as its close box does and waits until its picture has
  // left the screen, so the next window at that place is not taken as painted.
  bool CloseAndClear(Program& program, HWND window, std::size_t layout);

  // Closes every window the program shows and waits until none of its
  // pictures is left on screen: after a run that went wrong.
  void CloseEverything(Program& program);

  // Where the program's viewer of this layout shows its picture, once seen.
  std::optional<POINT> Origin(const Program& program, std::size_t layout) const;

 private:
  const MeasuredLayouts& layouts_;
  ScreenReader screen_;
  std::vector<SIZE> shown_;
  std::map<std::pair<std::string, std::size_t>, POINT> origins_;
};

// Polls until the window is destroyed; its time from `start` in `goneMs`.
bool WaitDestroyed(HWND window, double start, double& goneMs);

// The rounds of a command that starts its programs afresh in every run:
// calls run(watch, program, round) for each, after learning where the
// pictures show from a first copy of the program started and ended again.
template <class Run>
int RunFreshStarts(int rounds, const std::vector<ProgramEntry>& entries, Run&& run) {
  const MeasuredLayouts layouts(entries.front().exe);
  layouts.Emit();
  ViewerWatch watch(layouts);
  {
    Program first(entries.front());
    if (!first.StartReady() || !watch.LearnShownArea(first)) return 1;
  }
  std::vector<std::unique_ptr<Program>> programs = Unstarted(entries);
  ForEachRound(programs, rounds, [&](Program& program, int round) { run(watch, program, round); });
  return 0;
}

// The rounds of a command whose programs run side by side throughout: starts
// them all, learns where the pictures show from the first, lets every icon
// dock and settle, then calls rounds(watch, programs).
template <class Rounds>
int RunSideBySide(const std::vector<ProgramEntry>& entries, Rounds&& rounds) {
  const MeasuredLayouts layouts(entries.front().exe);
  layouts.Emit();
  ViewerWatch watch(layouts);
  std::vector<std::unique_ptr<Program>> programs = StartAll(entries);
  if (programs.empty() || !watch.LearnShownArea(*programs.front())) return 1;
  Sleep(1000);
  rounds(watch, programs);
  return 0;
}
