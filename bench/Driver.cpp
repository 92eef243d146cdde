// The benchmark's Windows-side driver: starts the programs, drives them the
// way the tray menu does (WM_COMMAND to the hidden window), watches the tray
// host and the screen, and prints one JSON object a measurement.
//
//   bench_driver startup <runs> <label>=<exe> ...
//   bench_driver paint <runs> <resources dir> <program exe> <minimal viewers dir> [<label>=<exe> ...]
//   bench_driver cycles <cycles> <resources dir> <program exe> <minimal viewers dir>
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Picture.h"
#include "Probes.h"

namespace {

constexpr double kTimeoutMs = 20000;
// Rows of the picture checked while waiting: cheap to read, and spread so
// that together they cross legends of every layout.
constexpr int kWatchedRows[] = {20, 60, 100, 140, 180, 220};
// Picture rows every viewer shows: the picture box's interior is 245 high.
constexpr int kShownRows = 245;

struct Layout {
  int command;  // menu control number of the layout's item
  const char* label;
  const wchar_t* picture;
  const wchar_t* minimalViewer;
};

constexpr Layout kLayouts[] = {
    {2, "Korvasi Layout", L"keyboard-korvasi-layout.bmp", L"minimal_viewer_korvasi_layout.exe"},
    {3, "Korvasi Inscript", L"keyboard-korvasi-inscript.bmp", L"minimal_viewer_korvasi_inscript.exe"},
    {4, "Uni Meranthi", L"keyboard-uni-meranthi.bmp", L"minimal_viewer_uni_meranthi.exe"},
    {5, "Dravik", L"keyboard-dravik.bmp", L"minimal_viewer_dravik.exe"},
    {6, "Quorin", L"keyboard-quorin.bmp", L"minimal_viewer_quorin.exe"},
};
constexpr int kLayoutCount = 5;

void Emit(const std::string& json) {
  std::printf("%s\n", json.c_str());
  std::fflush(stdout);
}

std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

// Everything the benchmark reads about a running program at one moment.
std::string SnapshotJson(HANDLE process, DWORD processId) {
  std::string json = "{";
  json += SnapshotMembers(process, processId);
  json += "}";
  return json;
}

class Program {
 public:
  // Starts the exe; returns false if it could not be started.
  bool Start(const std::wstring& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exe + L"\"";
    const std::wstring directory = exe.substr(0, exe.find_last_of(L"\\/"));
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process_))
      return false;
    CloseHandle(process_.hThread);
    return true;
  }

  // Polls for the hidden window; false on timeout.
  bool WaitHiddenWindow() {
    const double start = NowMs();
    while (!(hidden_ = FindHiddenWindow(Id()))) {
      if (NowMs() - start > kTimeoutMs) return false;
      Sleep(1);
    }
    return true;
  }

  // Asks the program to end as closing its hidden window does; true if it
  // ended by itself.
  bool Stop() {
    if (!process_.hProcess) return true;
    if (!hidden_) hidden_ = FindHiddenWindow(Id());
    if (hidden_) PostMessageW(hidden_, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    process_ = {};
    hidden_ = nullptr;
    return ended;
  }

  ~Program() { Stop(); }

  HANDLE Handle() const { return process_.hProcess; }
  DWORD Id() const { return process_.dwProcessId; }
  HWND Hidden() const { return hidden_; }

 private:
  PROCESS_INFORMATION process_{};
  HWND hidden_ = nullptr;
};

bool WaitDockedCount(int wanted, double timeoutMs) {
  const double start = NowMs();
  while (CountDockedTrayIcons() != wanted) {
    if (NowMs() - start > timeoutMs) return false;
    Sleep(5);
  }
  return true;
}

// ---- start-up ----

void StartUpRun(const std::string& label, const std::wstring& exe, int run) {
  const int docked = CountDockedTrayIcons();
  Program program;
  const double start = NowMs();
  if (!program.Start(exe)) {
    Emit("{\"test\":\"startup\",\"program\":" + Quote(label) + ",\"run\":" + std::to_string(run) +
         ",\"error\":\"CreateProcess failed\"}");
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
  // The same settling for both programs before their memory is read.
  WaitForInputIdle(program.Handle(), 5000);
  Sleep(500);
  const std::string snapshot = SnapshotJson(program.Handle(), program.Id());
  const bool endedByItself = program.Stop();
  const bool iconGone = WaitDockedCount(docked, 5000);
  Emit("{\"test\":\"startup\",\"program\":" + Quote(label) + ",\"run\":" + std::to_string(run) +
       ",\"icon_docked_ms\":" + Number(iconMs) +
       ",\"after_startup\":" + snapshot + ",\"ended_by_itself\":" + (endedByItself ? "true" : "false") +
       ",\"icon_removed\":" + (iconGone ? "true" : "false") + "}");
  Sleep(200);
}

int StartUp(int runs, const std::vector<std::pair<std::string, std::wstring>>& programs) {
  // One unrecorded run each first: the first start reads the files from disk.
  for (const auto& [label, exe] : programs) StartUpRun(label + " (warm-up)", exe, 0);
  for (int run = 1; run <= runs; ++run)
    for (const auto& [label, exe] : programs) StartUpRun(label, exe, run);
  return 0;
}

// ---- viewer paint ----

struct Opened {
  HWND window = nullptr;
  double windowMs = -1;   // the viewer window visible
  double rowsMs = -1;     // the watched rows equal the picture
  double paintedMs = -1;  // every shown pixel equals the picture
  int mismatchesAtRows = -1;  // shown pixels unlike the picture right after
  bool originAsKnown = false;  // the window's picture sits where it was watched
};

POINT PictureOrigin(HWND viewer) {
  // The program shows the picture inside its picture box, a child window;
  // the minimal viewer paints it at its client area's top-left.
  HWND box = GetWindow(viewer, GW_CHILD);
  POINT origin{0, 0};
  ClientToScreen(box ? box : viewer, &origin);
  return origin;
}

bool RowsMatch(ScreenReader& screen, const ExpectedPicture& picture, POINT origin,
               const std::vector<int>& rows) {
  for (int y : rows) {
    if (!screen.Grab(origin.x, origin.y + y, picture.Width(), 1)) return false;
    for (int x = 0; x < picture.Width(); ++x)
      if (screen.At(x, 0) != picture.At(x, y)) return false;
  }
  return true;
}

std::vector<int> WatchedRows(const ExpectedPicture& picture, const ExpectedPicture* previous) {
  std::vector<int> rows(std::begin(kWatchedRows), std::end(kWatchedRows));
  if (!previous) return rows;
  // After a switch the old picture may still be on screen: at least one
  // watched row must tell the two apart.
  for (int y : rows)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.At(x, y) != previous->At(x, y)) return rows;
  for (int y = 0; y < kShownRows; ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.At(x, y) != previous->At(x, y)) {
        rows.push_back(y);
        return rows;
      }
  return rows;
}

// Waits until every shown pixel equals the picture; the first read follows
// the watched rows' match at once. Returns the mismatches of that first read.
int WaitWholePicture(ScreenReader& screen, const ExpectedPicture& picture, POINT origin,
                     double start, Opened& opened) {
  int first = -1;
  for (;;) {
    screen.Grab(origin.x, origin.y, picture.Width(), kShownRows);
    const int mismatches = CountMismatches(screen, picture, picture.Width(), kShownRows);
    if (first < 0) first = mismatches;
    if (mismatches == 0) {
      opened.paintedMs = NowMs() - start;
      return first;
    }
    if (NowMs() - start > kTimeoutMs) return first;
  }
}

// Posts the command and waits for a new viewer window with the picture
// painted; `previousWindow` is the viewer on screen before, if any.
//
// With `knownOrigin` (where this viewer's picture appeared before) only the
// screen is watched while the clock runs: looking for windows would load the
// wineserver the measured program needs. The window is checked afterwards.
Opened OpenViewer(const Program& program, int command, ScreenReader& screen,
                  const ExpectedPicture& picture, HWND previousWindow,
                  const ExpectedPicture* previousPicture, const POINT* knownOrigin = nullptr) {
  Opened opened;
  const std::vector<int> rows = WatchedRows(picture, previousPicture);
  const double start = NowMs();
  PostMessageW(program.Hidden(), WM_COMMAND, command, 0);
  POINT origin{};
  if (knownOrigin) {
    origin = *knownOrigin;
    while (!RowsMatch(screen, picture, origin, rows)) {
      if (NowMs() - start > kTimeoutMs) return opened;
    }
    opened.rowsMs = NowMs() - start;
    opened.mismatchesAtRows = WaitWholePicture(screen, picture, origin, start, opened);
    opened.window = FindVisibleWindow(program.Id(), previousWindow);
    const POINT found = opened.window ? PictureOrigin(opened.window) : POINT{-1, -1};
    opened.originAsKnown = found.x == origin.x && found.y == origin.y;
    return opened;
  }
  while (!(opened.window = FindVisibleWindow(program.Id(), previousWindow))) {
    if (NowMs() - start > kTimeoutMs) return opened;
    Sleep(1);
  }
  opened.windowMs = NowMs() - start;
  origin = PictureOrigin(opened.window);
  while (!RowsMatch(screen, picture, origin, rows)) {
    if (NowMs() - start > kTimeoutMs) return opened;
    origin = PictureOrigin(opened.window);
  }
  opened.rowsMs = NowMs() - start;
  opened.mismatchesAtRows = WaitWholePicture(screen, picture, origin, start, opened);
  opened.originAsKnown = true;
  return opened;
}

bool WaitDestroyed(HWND window) {
  const double start = NowMs();
  while (IsWindow(window)) {
    if (NowMs() - start > kTimeoutMs) return false;
    Sleep(1);
  }
  return true;
}

bool CloseViewer(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return WaitDestroyed(window);
}

// Closes the viewer and waits until its picture has left the screen, so the
// next window at the same place is not mistaken for painted.
bool CloseViewerAndClear(HWND window, ScreenReader& screen, const ExpectedPicture& picture) {
  const POINT origin = PictureOrigin(window);
  if (!CloseViewer(window)) return false;
  const std::vector<int> rows(std::begin(kWatchedRows), std::end(kWatchedRows));
  const double start = NowMs();
  while (RowsMatch(screen, picture, origin, rows)) {
    if (NowMs() - start > kTimeoutMs) return false;
    Sleep(1);
  }
  return true;
}

std::wstring Join(const std::wstring& directory, const wchar_t* name) {
  return directory + L"\\" + name;
}

bool LoadPictures(const std::wstring& resources, ExpectedPicture (&pictures)[kLayoutCount]) {
  for (int i = 0; i < kLayoutCount; ++i) {
    if (!pictures[i].Load(Join(resources, kLayouts[i].picture))) {
      std::fprintf(stderr, "cannot read %ls\n", kLayouts[i].picture);
      return false;
    }
  }
  return true;
}

bool StartProgramWithIcon(Program& program, const std::wstring& exe) {
  const int docked = CountDockedTrayIcons();
  return program.Start(exe) && program.WaitHiddenWindow() && WaitDockedCount(docked + 1, kTimeoutMs);
}

std::string OpenedJson(const Opened& opened) {
  return "\"window_ms\":" + Number(opened.windowMs) + ",\"rows_ms\":" + Number(opened.rowsMs) +
         ",\"painted_ms\":" + Number(opened.paintedMs) +
         ",\"mismatched_pixels_when_rows_matched\":" + std::to_string(opened.mismatchesAtRows) +
         ",\"window_where_watched\":" + (opened.originAsKnown ? "true" : "false");
}

// One timed opening from no viewer on screen; learns the picture's place on
// the warm-up run (`origin` unset) and watches only that place afterwards.
void PaintRun(const char* label, const Layout& layout, Program& program, int command,
              ScreenReader& screen, const ExpectedPicture& picture, int run,
              std::optional<POINT>& origin) {
  const Opened opened = OpenViewer(program, command, screen, picture, nullptr, nullptr,
                                   origin ? &*origin : nullptr);
  if (!origin && opened.window) origin = PictureOrigin(opened.window);
  std::string json = "{\"test\":\"paint\",\"program\":" + Quote(label) +
                     ",\"layout\":" + Quote(layout.label) + ",\"run\":" + std::to_string(run) + "," +
                     OpenedJson(opened);
  if (opened.window) {
    Sleep(300);  // the same settling before memory is read
    json += ",\"viewer_open\":" + SnapshotJson(program.Handle(), program.Id());
    const bool closed = CloseViewerAndClear(opened.window, screen, picture);
    json += std::string(",\"closed\":") + (closed ? "true" : "false");
  }
  Emit(json + "}");
  Sleep(100);
}

// `others`: further builds, told the layouts' menu commands as the program is.
int Paint(int runs, const std::wstring& resources, const std::wstring& ours,
          const std::wstring& minimalDirectory,
          const std::vector<std::pair<std::string, std::wstring>>& others) {
  ExpectedPicture pictures[kLayoutCount];
  if (!LoadPictures(resources, pictures)) return 1;
  ScreenReader screen(pictures[0].Width(), kShownRows);

  Program program;
  if (!StartProgramWithIcon(program, ours)) {
    std::fprintf(stderr, "the program did not start with its icon\n");
    return 1;
  }
  std::unique_ptr<Program> minimal[kLayoutCount];
  for (int i = 0; i < kLayoutCount; ++i) {
    minimal[i] = std::make_unique<Program>();
    if (!minimal[i]->Start(Join(minimalDirectory, kLayouts[i].minimalViewer)) ||
        !minimal[i]->WaitHiddenWindow()) {
      std::fprintf(stderr, "%ls did not start\n", kLayouts[i].minimalViewer);
      return 1;
    }
    WaitForInputIdle(minimal[i]->Handle(), 5000);
  }
  WaitForInputIdle(program.Handle(), 5000);
  std::vector<std::unique_ptr<Program>> other;
  for (const auto& [label, exe] : others) {
    other.push_back(std::make_unique<Program>());
    if (!other.back()->Start(exe) || !other.back()->WaitHiddenWindow()) {
      std::fprintf(stderr, "%s did not start\n", label.c_str());
      return 1;
    }
    WaitForInputIdle(other.back()->Handle(), 5000);
  }
  Sleep(1000);  // icons of the other builds dock before anything is timed
  std::optional<POINT> programOrigin[kLayoutCount];
  std::optional<POINT> minimalOrigin[kLayoutCount];
  std::vector<std::array<std::optional<POINT>, kLayoutCount>> otherOrigin(others.size());
  // Run 0 warms up: first loads of code and pictures, not recorded as runs.
  for (int run = 0; run <= runs; ++run) {
    for (int i = 0; i < kLayoutCount; ++i) {
      const std::string suffix = run == 0 ? " (warm-up)" : "";
      PaintRun(("program" + suffix).c_str(), kLayouts[i], program, kLayouts[i].command, screen,
               pictures[i], run, programOrigin[i]);
      PaintRun(("minimal" + suffix).c_str(), kLayouts[i], *minimal[i], 1, screen, pictures[i], run,
               minimalOrigin[i]);
      for (std::size_t j = 0; j < others.size(); ++j)
        PaintRun((others[j].first + suffix).c_str(), kLayouts[i], *other[j], kLayouts[i].command,
                 screen, pictures[i], run, otherOrigin[j][i]);
    }
  }
  return 0;
}

// ---- open, switch and close cycles ----

struct CycleTally {
  int done = 0;
  int failures = 0;
  double elapsedMs = 0;
};

// The program: open layout a, switch to b, close b.
bool ProgramCycle(const Program& program, ScreenReader& screen,
                  const ExpectedPicture (&pictures)[kLayoutCount], int k) {
  const int a = k % kLayoutCount;
  const int b = (k + 1) % kLayoutCount;
  const Opened first = OpenViewer(program, kLayouts[a].command, screen, pictures[a], nullptr, nullptr);
  if (first.paintedMs < 0) return false;
  const Opened second =
      OpenViewer(program, kLayouts[b].command, screen, pictures[b], first.window, &pictures[a]);
  if (second.paintedMs < 0 || !WaitDestroyed(first.window)) return false;
  return CloseViewerAndClear(second.window, screen, pictures[b]);
}

// The minimal viewer knows one picture: open and close it twice.
bool MinimalCycle(const Program& program, ScreenReader& screen, const ExpectedPicture& picture) {
  for (int i = 0; i < 2; ++i) {
    const Opened opened = OpenViewer(program, 1, screen, picture, nullptr, nullptr);
    if (opened.paintedMs < 0 || !CloseViewerAndClear(opened.window, screen, picture)) return false;
  }
  return true;
}

template <class Cycle>
void Cycles(const char* label, const Program& program, int count, Cycle&& cycle) {
  for (int k = 0; k < 10; ++k) cycle(k);  // warm-up, as in everyday use
  Sleep(500);
  const std::string before = SnapshotJson(program.Handle(), program.Id());
  CycleTally tally;
  const double start = NowMs();
  for (int k = 0; k < count; ++k) {
    if (cycle(k)) {
      ++tally.done;
    } else {
      ++tally.failures;
      Sleep(500);  // let a slow window catch up before the next cycle
      HWND stray;
      while ((stray = FindVisibleWindow(program.Id(), nullptr))) CloseViewer(stray);
    }
  }
  tally.elapsedMs = NowMs() - start;
  Sleep(1000);
  const std::string after = SnapshotJson(program.Handle(), program.Id());
  Emit("{\"test\":\"cycles\",\"program\":" + Quote(label) + ",\"cycles\":" +
       std::to_string(tally.done) + ",\"failures\":" + std::to_string(tally.failures) +
       ",\"elapsed_ms\":" + Number(tally.elapsedMs) + ",\"before\":" + before + ",\"after\":" + after +
       "}");
}

int CyclesCommand(int count, const std::wstring& resources, const std::wstring& ours,
                  const std::wstring& minimalDirectory) {
  ExpectedPicture pictures[kLayoutCount];
  if (!LoadPictures(resources, pictures)) return 1;
  ScreenReader screen(pictures[0].Width(), kShownRows);
  {
    Program program;
    if (!StartProgramWithIcon(program, ours)) return 1;
    WaitForInputIdle(program.Handle(), 5000);
    Cycles("program", program, count,
           [&](int k) { return ProgramCycle(program, screen, pictures, k); });
  }
  {
    Program minimal;
    if (!minimal.Start(Join(minimalDirectory, kLayouts[0].minimalViewer)) ||
        !minimal.WaitHiddenWindow())
      return 1;
    WaitForInputIdle(minimal.Handle(), 5000);
    Cycles("minimal", minimal, count, [&](int) { return MinimalCycle(minimal, screen, pictures[0]); });
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_driver startup <runs> <label>=<exe> ...\n"
               "       bench_driver paint <runs> <resources> <program exe> <minimal viewers dir>"
               " [<label>=<exe> ...]\n"
               "       bench_driver cycles <cycles> <resources> <program exe> <minimal viewers dir>\n");
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) return Usage();
  const std::wstring command = argv[1];
  const int count = _wtoi(argv[2]);
  // label=exe arguments from `first` on.
  auto labelled = [&](int first, std::vector<std::pair<std::string, std::wstring>>& programs) {
    for (int i = first; i < argc; ++i) {
      const std::wstring arg = argv[i];
      const std::size_t equals = arg.find(L'=');
      if (equals == std::wstring::npos) return false;
      programs.emplace_back(Narrow(arg.substr(0, equals).c_str()), arg.substr(equals + 1));
    }
    return true;
  };
  std::vector<std::pair<std::string, std::wstring>> programs;
  if (command == L"startup") return labelled(3, programs) ? StartUp(count, programs) : Usage();
  if (command == L"paint" && argc >= 6)
    return labelled(6, programs) ? Paint(count, argv[3], argv[4], argv[5], programs) : Usage();
  if (command == L"cycles" && argc == 6) return CyclesCommand(count, argv[3], argv[4], argv[5]);
  return Usage();
}
