/*
 * Measures when a program's chosen picture shows on screen. LearnShownArea first records, for each
 * layout, how much of the picture the viewer shows; shown_ holds zero sizes until then. Choose
 * posts a layout command and times the window, the picture and, on a switch, the old window's
 * destruction. Places where a program showed a layout are kept in origins_, keyed by program label
 * and layout, so later Choose calls watch only that place, and CloseAndClear and CloseEverything
 * use them to wait until the picture has left the screen.
 */
#include "Viewers.h"

#include "Probes.h"
#include "Record.h"

namespace {

// The screen buffer is sized to the largest picture, so one ScreenReader serves grabs for every
// layout.
SIZE LargestPicture(const MeasuredLayouts& layouts) {
  SIZE largest{0, 0};
  for (std::size_t i = 0; i < layouts.Count(); ++i) {
    largest.cx = std::max<LONG>(largest.cx, layouts[i].picture.Width());
    largest.cy = std::max<LONG>(largest.cy, layouts[i].picture.Height());
  }
  return largest;
}

RECT ClientOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // The client RECT is treated as two POINTs, so both corners are mapped to screen coordinates.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

}  // namespace

bool WaitDestroyed(HWND window, double start, double& goneMs) {
  while (IsWindow(window)) {
    if (NowMs() - start > kTimeoutMs) return false;
    Sleep(1);
  }
  goneMs = NowMs() - start;
  return true;
}

ViewerWatch::ViewerWatch(const MeasuredLayouts& layouts)
    : layouts_(layouts),
      screen_(LargestPicture(layouts).cx, LargestPicture(layouts).cy),
      shown_(layouts.Count(), SIZE{0, 0}) {}

ShownPicture ViewerWatch::Shown(std::size_t layout) const {
  return {&layouts_[layout].picture, static_cast<int>(shown_[layout].cx),
          static_cast<int>(shown_[layout].cy)};
}

bool ViewerWatch::LearnShownArea(Program& menuProgram) {
  for (std::size_t i = 0; i < layouts_.Count(); ++i) {
    const BitmapFile& picture = layouts_[i].picture;
    menuProgram.Post(LayoutCommand(menuProgram.Entry().protocol, layouts_[i]));
    const double start = NowMs();
    HWND viewer = nullptr;
    // The first visible window found for the menu program is taken as the viewer.
    while (!(viewer = FindVisibleWindow(menuProgram.Id(), nullptr))) {
      if (NowMs() - start > kTimeoutMs) return false;
      Sleep(1);
    }
    WaitForInputIdle(menuProgram.Handle(), 5000);
    HWND box = GetWindow(viewer, GW_CHILD);
    if (!box) return false;
    // Sizes only: these hold wherever the window manager has put the window.
    RECT shown{};
    const RECT inBox = ClientOnScreen(box);
    const RECT inViewer = ClientOnScreen(viewer);
    IntersectRect(&shown, &inBox, &inViewer);
    // The shown size is the box's client area clipped by the viewer's client area, measured from
    // the box's top-left and capped by the picture. A box client starting at x=10 inside a viewer
    // client ending at x=610 shows 600 columns of a 700-wide picture.
    shown_[i] = {std::min<LONG>(picture.Width(), shown.right - inBox.left),
                 std::min<LONG>(picture.Height(), shown.bottom - inBox.top)};
    // The viewer is destroyed before the next layout is chosen, so the next search finds the new
    // window and not this one.
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    double goneMs = 0;
    if (!WaitDestroyed(viewer, NowMs(), goneMs)) return false;
  }
  // A single shown_area record is written only after every layout was learnt; any failure above
  // returns false without it.
  JsonWriter json;
  json.BeginObject().Key("test").String("shown_area").Key("layouts").BeginArray();
  for (std::size_t i = 0; i < layouts_.Count(); ++i) {
    json.BeginObject();
    json.Key("index").Int(static_cast<std::int64_t>(i));
    json.Key("shown").BeginArray();
    json.Int(shown_[i].cx);
    json.Int(shown_[i].cy);
    json.EndArray();
    json.Key("picture").BeginArray();
    json.Int(layouts_[i].picture.Width());
    json.Int(layouts_[i].picture.Height());
    json.EndArray();
    json.EndObject();
  }
  json.EndArray().EndObject();
  EmitLine(json);
  return true;
}

Opened ViewerWatch::Choose(Program& program, std::size_t layout,
                           std::optional<std::pair<HWND, std::size_t>> previous) {
  Opened opened;
  opened.switched = previous.has_value();
  const ShownPicture picture = Shown(layout);
  std::optional<ShownPicture> before;
  if (previous) before = Shown(previous->second);
  const std::vector<int> rows = WatchedRows(picture, before ? &*before : nullptr);
  HWND previousWindow = previous ? previous->first : nullptr;
  // Origins are remembered per program label and layout, since each program may place its viewer
  // differently.
  const auto key = std::make_pair(program.Entry().label, layout);
  const auto known = origins_.find(key);

  const double start = NowMs();
  // After a switch the old window may be gone before the new picture shows.
  auto previousGone = [&] {
    if (previousWindow && !IsWindow(previousWindow)) opened.previousGoneMs = NowMs() - start;
  };
  program.Post(LayoutCommand(program.Entry().protocol, layouts_[layout]));
  // With a known place, no window search runs while the clock runs. previousGone is checked
  // between the rows' match and the whole-picture reads.
  if (known != origins_.end()) {
    opened.painted = WaitPainted(screen_, picture, known->second, rows, start, previousGone);
    // If the old window outlived the rows' match, its destruction is awaited here, still timed
    // from the same start.
    if (previousWindow && opened.previousGoneMs < 0)
      WaitDestroyed(previousWindow, start, opened.previousGoneMs);
    opened.window = FindVisibleWindow(program.Id(), previousWindow);
    return opened;
  }
  while (!(opened.window = FindVisibleWindow(program.Id(), previousWindow))) {
    if (NowMs() - start > kTimeoutMs) return opened;
    Sleep(1);
  }
  opened.windowMs = NowMs() - start;
  std::optional<POINT> origin;
  // FindOnScreen grabs the whole screen on every try and is retried without sleeping until the
  // timeout.
  while (!(origin = FindOnScreen(picture))) {
    if (NowMs() - start > kTimeoutMs) return opened;
  }
  opened.painted = WaitPainted(screen_, picture, *origin, rows, start);
  if (previousWindow) WaitDestroyed(previousWindow, start, opened.previousGoneMs);
  // The place is stored even when WaitPainted timed out, since it was already found on screen.
  origins_[key] = *origin;
  return opened;
}

bool ViewerWatch::CloseAndClear(Program& program, HWND window, std::size_t layout) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  double goneMs = 0;
  if (!WaitDestroyed(window, NowMs(), goneMs)) return false;
  const auto known = origins_.find(std::make_pair(program.Entry().label, layout));
  // With no recorded place there is nothing to watch, and the close counts as cleared.
  return known == origins_.end() || WaitCleared(screen_, Shown(layout), known->second);
}

std::optional<POINT> ViewerWatch::Origin(const Program& program, std::size_t layout) const {
  const auto known = origins_.find(std::make_pair(program.Entry().label, layout));
  if (known == origins_.end()) return std::nullopt;
  return known->second;
}

void ViewerWatch::CloseEverything(Program& program) {
  HWND stray;
  // Windows are closed one at a time until none is visible; one that is not destroyed in time ends
  // the loop.
  while ((stray = FindVisibleWindow(program.Id(), nullptr))) {
    PostMessageW(stray, WM_CLOSE, 0, 0);
    double goneMs = 0;
    if (!WaitDestroyed(stray, NowMs(), goneMs)) break;
  }
  // Every layout with a recorded place for this program is waited on; the results are ignored.
  for (std::size_t layout = 0; layout < layouts_.Count(); ++layout)
    if (const std::optional<POINT> origin = Origin(program, layout))
      WaitCleared(screen_, Shown(layout), *origin);
}
