#pragma once

#include <windows.h>

#include "BitmapFile.h"

// A bitmap file stored whole among the program's resources, drawn straight
// from the mapped image: nothing is copied or converted, so showing a picture
// costs no memory of its own.
class ResourcePicture {
 public:
  // Finds the resource in the module; raises a run-time error if it is
  // missing or not a bitmap file the program can draw.
  static ResourcePicture Find(HMODULE module, int id);

  const BitmapFile& Bitmap() const { return bitmap_; }
  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }

  // Draws one picture pixel per screen pixel with the top-left at (x, y).
  void Draw(HDC dc, int x, int y) const;

 private:
  explicit ResourcePicture(const BitmapFile& bitmap) : bitmap_(bitmap) {}

  BitmapFile bitmap_;
};

// Answers WM_PAINT: the picture at the top-left of the client area and the
// rest in the button face, the window's own colour, without painting any
// pixel twice (no flicker).
void PaintClientWithPicture(HWND window, const ResourcePicture& picture);
