/*
 * Compares the screen with a picture. ScreenReader copies screen rectangles into a 32-bit top-down
 * buffer. WatchedRows picks a few rows that are cheap to check, and RowsMatch and CountMismatches
 * compare those rows or the whole picture at a known origin. FindOnScreen searches the whole
 * screen once for the picture's place. WaitPainted polls the rows and then the whole picture,
 * timed from a caller's start, while WaitCleared polls until the rows stop matching; both give up
 * after kTimeoutMs.
 */
#include "ScreenWatch.h"

#include "Probes.h"
#include "Process.h"

namespace {

// Where the watched rows lie, as fractions of the shown height.
constexpr double kWatchedRowPlaces[] = {0.08, 0.25, 0.41, 0.57, 0.73, 0.9};

}  // namespace

// width_ is the row stride that At uses. Grab always writes to the buffer's top-left, so a grab of
// any size up to width x height can be read back with At(x, y).
ScreenReader::ScreenReader(int width, int height)
    : width_(width), screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<std::uint32_t*>(bits);
  old_ = SelectObject(memory_, bitmap_);
}

ScreenReader::~ScreenReader() {
  SelectObject(memory_, old_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  ReleaseDC(nullptr, screen_);
}

bool ScreenReader::Grab(int x, int y, int w, int h) {
  return BitBlt(memory_, 0, 0, w, h, screen_, x, y, SRCCOPY) != FALSE;
}

std::vector<int> WatchedRows(const ShownPicture& picture, const ShownPicture* previous) {
  std::vector<int> rows;
  // Each fraction times the height is truncated: for height 250, 0.08 gives row 20, 0.25 gives row
  // 62 and 0.9 gives row 225.
  for (double place : kWatchedRowPlaces) rows.push_back(static_cast<int>(place * picture.height));
  if (!previous) return rows;
  auto differ = [&](int y) {
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) != previous->At(x, y)) return true;
    return false;
  };
  // If a fixed row already differs between the two pictures, the fixed rows suffice. Otherwise the
  // topmost differing row is added; identical pictures get no extra row.
  for (int y : rows)
    if (differ(y)) return rows;
  for (int y = 0; y < picture.height; ++y) {
    if (differ(y)) {
      rows.push_back(y);
      break;
    }
  }
  return rows;
}

bool RowsMatch(ScreenReader& screen, const ShownPicture& picture, POINT origin,
               const std::vector<int>& rows) {
  for (int y : rows) {
    // Each row is grabbed one pixel high, so only the watched rows are read. A failed grab counts
    // as not matching.
    if (!screen.Grab(origin.x, origin.y + y, picture.width, 1)) return false;
    for (int x = 0; x < picture.width; ++x)
      if (screen.At(x, 0) != picture.At(x, y)) return false;
  }
  return true;
}

int CountMismatches(ScreenReader& screen, const ShownPicture& picture, POINT origin) {
  // A failed grab counts every pixel as mismatched, so a waiter keeps polling.
  if (!screen.Grab(origin.x, origin.y, picture.width, picture.height))
    return picture.width * picture.height;
  int mismatches = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) mismatches += screen.At(x, y) != picture.At(x, y);
  return mismatches;
}

std::optional<POINT> FindOnScreen(const ShownPicture& picture) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // This reader is sized to the whole screen, apart from the watch's own smaller one.
  ScreenReader screen(width, height);
  if (!screen.Grab(0, 0, width, height)) return std::nullopt;
  auto rowAt = [&](int x, int y, int row) {
    for (int i = 0; i < picture.width; ++i)
      if (screen.At(x + i, y + row) != picture.At(i, row)) return false;
    return true;
  };
  // The scan runs top to bottom, then left to right, so the topmost and then leftmost match wins.
  // A spot is first filtered by its top-left pixel and first row before the remaining rows are
  // compared.
  for (int y = 0; y + picture.height <= height; ++y) {
    for (int x = 0; x + picture.width <= width; ++x) {
      if (screen.At(x, y) != picture.At(0, 0) || !rowAt(x, y, 0)) continue;
      bool whole = true;
      for (int row = 1; whole && row < picture.height; ++row) whole = rowAt(x, y, row);
      if (whole) return POINT{x, y};
    }
  }
  return std::nullopt;
}

Painted WaitPainted(ScreenReader& screen, const ShownPicture& picture, POINT origin,
                    const std::vector<int>& rows, double start,
                    const std::function<void()>& rowsMatched) {
  Painted painted;
  // Busy-polls with no sleep between reads, so the rows' time is as close as the reads allow.
  while (!RowsMatch(screen, picture, origin, rows)) {
    if (NowMs() - start > kTimeoutMs) return painted;
  }
  painted.rowsMs = NowMs() - start;
  if (rowsMatched) rowsMatched();
  for (;;) {
    const int mismatches = CountMismatches(screen, picture, origin);
    // Only the first whole-picture read after the rows matched sets mismatchesAtRows; when it
    // found 0, Painted::Ms reports rowsMs.
    if (painted.mismatchesAtRows < 0) painted.mismatchesAtRows = mismatches;
    if (mismatches == 0) {
      painted.wholeMs = NowMs() - start;
      return painted;
    }
    // A timeout here leaves rowsMs set but wholeMs at -1, so Done() is false.
    if (NowMs() - start > kTimeoutMs) return painted;
  }
}

bool WaitCleared(ScreenReader& screen, const ShownPicture& picture, POINT origin) {
  // Only the fixed rows are watched, since there is no previous picture to tell apart.
  const std::vector<int> rows = WatchedRows(picture, nullptr);
  const double start = NowMs();
  while (RowsMatch(screen, picture, origin, rows)) {
    if (NowMs() - start > kTimeoutMs) return false;
    Sleep(1);
  }
  return true;
}
