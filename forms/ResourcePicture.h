#pragma once

#include <windows.h>

// A bitmap file stored whole among the program's resources, drawn straight
// from the mapped image: nothing is copied or converted, so showing a picture
// costs no memory of its own.
class ResourcePicture {
 public:
  // Finds the resource; raises a run-time error if it is missing or not an
  // uncompressed bitmap file.
  static ResourcePicture Find(HINSTANCE instance, int id);

  int Width() const { return info_->bmiHeader.biWidth; }
  int Height() const { return info_->bmiHeader.biHeight; }

  // Draws one picture pixel per screen pixel with the top-left at (x, y).
  void Draw(HDC dc, int x, int y) const;

 private:
  ResourcePicture(const BITMAPINFO* info, const void* bits) : info_(info), bits_(bits) {}

  const BITMAPINFO* info_;
  const void* bits_;
};

// Answers WM_PAINT: the picture at the top-left of the client area and the
// rest in the button face, the window's own colour, without painting any
// pixel twice (no flicker).
void PaintClientWithPicture(HWND window, const ResourcePicture& picture);
