#pragma once

// Screen watching: the screen read back through the screen DC, as any
// program could, and compared with the picture a viewer should show.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "forms/BitmapFile.h"

// Reads rectangles of the screen (BitBlt from the screen DC); 0xRRGGBB.
class ScreenReader {
 public:
  ScreenReader(int width, int height);
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // Copies the screen's w x h pixels at (x, y) to the top-left of the buffer.
  bool Grab(int x, int y, int w, int h);
  std::uint32_t At(int x, int y) const {
    return bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  }

 private:
  int width_;
  HDC screen_;
  HDC memory_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// The part of a picture that every viewer shows: its top-left width x height.
struct ShownPicture {
  const BitmapFile* bitmap;
  int width;
  int height;
  std::uint32_t At(int x, int y) const { return bitmap->Rgb(x, y); }
};

// Rows of the picture watched while the clock runs: a few, cheap to read,
// spread over its height; after a switch, at least one of them tells the new
// picture from the `previous` one.
std::vector<int> WatchedRows(const ShownPicture& picture, const ShownPicture* previous);

bool RowsMatch(ScreenReader& screen, const ShownPicture& picture, POINT origin,
               const std::vector<int>& rows);

// Shown pixels at `origin` unlike the picture.
int CountMismatches(ScreenReader& screen, const ShownPicture& picture, POINT origin);

// When a picture was seen whole on screen, in ms from the start of a wait.
struct Painted {
  double rowsMs = -1;         // the watched rows equal the picture
  double wholeMs = -1;        // every shown pixel equals the picture
  int mismatchesAtRows = -1;  // shown pixels unlike it right after the rows matched
  bool Done() const { return wholeMs >= 0; }
  // The rows' time when the very next read found the whole picture, else
  // the time of the first read that found it whole.
  double Ms() const { return mismatchesAtRows == 0 ? rowsMs : wholeMs; }
};

// Where the picture lies whole on the screen, if it does anywhere: a search
// of the whole screen, for a window whose place is not known yet. Window
// positions as Windows reports them cannot stand in: under a reparenting
// window manager Wine's idea of a window's place can differ from where X
// shows it.
std::optional<POINT> FindOnScreen(const ShownPicture& picture);

// Watches `origin` until the picture is there whole (or the time runs out),
// timing from `start`; the rows first, then the whole picture at once.
// `rowsMatched` runs between the two, so that whatever else is waited for is
// looked at when the picture was first seen.
Painted WaitPainted(ScreenReader& screen, const ShownPicture& picture, POINT origin,
                    const std::vector<int>& rows, double start,
                    const std::function<void()>& rowsMatched = {});

// Waits until the watched rows no longer show the picture at `origin`.
bool WaitCleared(ScreenReader& screen, const ShownPicture& picture, POINT origin);
