#pragma once

#include <windows.h>

#include "FormProperties.h"
#include "ResourcePicture.h"

class Screen;

// The picture box control: a child window with the default sunken border,
// showing its picture unscaled from the top-left of its interior.
class PictureBox {
 public:
  static constexpr const wchar_t* kClassName = L"KorvasiPictureBox";
  static ATOM RegisterClass(HINSTANCE instance);

  PictureBox(HWND parent, HINSTANCE instance, const PictureBoxProperties& properties,
             const Screen& screen);
  ~PictureBox();
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  ResourcePicture picture_;
  HWND window_ = nullptr;
};
