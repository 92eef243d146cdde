#include "PictureBox.h"

#include "RuntimeError.h"
#include "Screen.h"
#include "WindowClass.h"

ATOM PictureBox::RegisterClass(HINSTANCE instance) {
  return RegisterWindowClass(instance, kClassName, WindowProc);
}

PictureBox::PictureBox(HWND parent, HINSTANCE instance, const PictureBoxProperties& properties,
                       const Screen& screen)
    : picture_(ResourcePicture::Find(instance, properties.pictureResource)) {
  const float twipsX = screen.TwipsPerPixelX();
  const float twipsY = screen.TwipsPerPixelY();
  const TwipsRect& b = properties.bounds;
  // The window procedure reaches the object through lpCreateParams from the
  // first message on; WM_NCCREATE comes before CreateWindowExW returns.
  window_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
      TwipsToPixels(b.left, twipsX), TwipsToPixels(b.top, twipsY), TwipsToPixels(b.width, twipsX),
      TwipsToPixels(b.height, twipsY), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(properties.tabIndex + 1)), instance, this);
  if (!window_) RaiseLastError("create the picture box");
}

PictureBox::~PictureBox() {
  // Normally gone with its parent already; this covers a parent that failed
  // to finish loading.
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK PictureBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<PictureBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) {
    switch (message) {
      case WM_PAINT:
        PaintClientWithPicture(window, self->picture_);
        return 0;
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel; erasing first would flicker
      case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
