#pragma once

// A keyboard picture as the screen should show it, and the screen read back
// to compare with it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// An uncompressed 24- or 32-bit bitmap file, rows top-down, 0x00RRGGBB.
class ExpectedPicture {
 public:
  bool Load(const std::wstring& path);
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Reads rectangles of the screen through the screen DC (BitBlt), as any
// program could; 0x00RRGGBB.
class ScreenReader {
 public:
  ScreenReader(int width, int height);
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // Copies the screen's w x h pixels at (x, y) to the top-left of the buffer.
  bool Grab(int x, int y, int w, int h);
  std::uint32_t At(int x, int y) const { return bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF; }

 private:
  int width_;
  HDC screen_;
  HDC memory_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// Pixels of the picture's area (w x h at the top-left) that differ from the
// screen grabbed into the reader.
int CountMismatches(const ScreenReader& screen, const ExpectedPicture& picture, int w, int h);
