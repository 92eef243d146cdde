// The smallest Win32 program that does what the program does from its tray
// menu on: a tray icon on a hidden window; WM_COMMAND with a picture's
// resource number opens a window of the viewer's client size painting that
// picture, then closes the window shown before; kMinimalExitCommand closes
// everything, removes the icon and ends. The yardstick for choosing a layout
// on an empty screen, switching, exiting, and memory with viewers shown.
//
// Built a second time with DIAG_WINDOW_EXTRAS, for the report's evidence on
// what the program's viewer windows do beyond that: a window icon, the
// picture inside a sunken-border child window, topmost placement.
#include <windows.h>
#include <shellapi.h>

#include "MinimalCommands.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kClientWidth = 681;
constexpr int kClientHeight = 250;
constexpr DWORD kViewerStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr wchar_t kClassName[] = L"MinimalTrayViewer";

HINSTANCE module;
HWND hidden;
HWND viewer;
NOTIFYICONDATAW icon{};

// The picture is a whole bitmap file: its header, then the pixels.
const BITMAPFILEHEADER* Picture(int id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
  return found ? static_cast<const BITMAPFILEHEADER*>(LockResource(LoadResource(module, found)))
               : nullptr;
}

void PaintPicture(HWND window, const BITMAPFILEHEADER* file) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (file) {
    auto* info = reinterpret_cast<const BITMAPINFO*>(file + 1);
    const int w = info->bmiHeader.biWidth;
    const int h = info->bmiHeader.biHeight;
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h,
                      reinterpret_cast<const char*>(file) + file->bfOffBits, info, DIB_RGB_COLORS);
  }
  EndPaint(window, &paint);
}

void Open(int id) {
  const BITMAPFILEHEADER* file = Picture(id);
  if (!file) return;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&outer, kViewerStyle, FALSE);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  HWND next = CreateWindowW(kClassName, L"Minimal Viewer", kViewerStyle,
                            (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                            nullptr, module, nullptr);
#ifdef DIAG_WINDOW_EXTRAS
  static HICON windowIcon = LoadIconW(module, MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
  SendMessageW(next, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowIcon));
  HWND box =
      CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                      0, kClientWidth, kClientHeight - 1, next, nullptr, module, nullptr);
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(file));
  SetWindowPos(next, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
#else
  SetWindowLongPtrW(next, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(file));
#endif
  ShowWindow(next, SW_SHOW);
  UpdateWindow(next);
  // As the program does: the new picture is on screen before the old goes.
  if (viewer) DestroyWindow(viewer);
  viewer = next;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kMinimalExitCommand) {
        if (viewer) DestroyWindow(viewer);
        DestroyWindow(hidden);
      } else {
        Open(LOWORD(wParam));
      }
      return 0;
    case WM_PAINT:
      PaintPicture(window, reinterpret_cast<const BITMAPFILEHEADER*>(
                               GetWindowLongPtrW(window, GWLP_USERDATA)));
      return 0;
    case WM_DESTROY:
      if (window == viewer) viewer = nullptr;
      if (window == hidden) {
        Shell_NotifyIconW(NIM_DELETE, &icon);
        PostQuitMessage(0);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  module = instance;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);
  hidden = CreateWindowW(kClassName, L"Minimal Tray Viewer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                         nullptr);

  icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
  icon.hWnd = hidden;
  icon.uID = 1;
  icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  icon.uCallbackMessage = WM_MOUSEMOVE;
  icon.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
  lstrcpyW(icon.szTip, L"Minimal Tray Viewer");
  Shell_NotifyIconW(NIM_ADD, &icon);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
