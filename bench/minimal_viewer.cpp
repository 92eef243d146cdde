// The smallest Win32 program that, told by a WM_COMMAND to its hidden
// window, opens a window of the viewer's client size and paints one keyboard
// picture from its resources. The yardstick for the time to a painted viewer.
#include <windows.h>

namespace {

constexpr int kClientWidth = 681;
constexpr int kClientHeight = 250;
constexpr DWORD kViewerStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

HINSTANCE module;
HWND hidden;
const BITMAPINFO* info;
const void* bits;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      RECT outer{0, 0, kClientWidth, kClientHeight};
      AdjustWindowRect(&outer, kViewerStyle, FALSE);
      const int width = outer.right - outer.left;
      const int height = outer.bottom - outer.top;
      CreateWindowW(L"MinimalViewer", L"Minimal Viewer", kViewerStyle | WS_VISIBLE,
                    (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                    module, nullptr);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const int w = info->bmiHeader.biWidth;
      const int h = info->bmiHeader.biHeight;
      SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits, info, DIB_RGB_COLORS);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      if (window == hidden) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  module = instance;
  // The picture is a whole bitmap file: its header, then the pixels.
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(10));
  auto* file = static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
  info = reinterpret_cast<const BITMAPINFO*>(file + sizeof(BITMAPFILEHEADER));
  bits = file + reinterpret_cast<const BITMAPFILEHEADER*>(file)->bfOffBits;

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"MinimalViewer";
  RegisterClassW(&windowClass);
  hidden = CreateWindowW(L"MinimalViewer", L"Minimal Viewer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                         nullptr);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
