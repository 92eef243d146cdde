// Diagnostic viewer: the minimal viewer holding all five pictures (WM_COMMAND
// 2 to 6 opens the layout of that menu item), built twice. Plain, it paints
// like the minimal viewer; with DIAG_WINDOW_EXTRAS it also does what the
// program's viewer windows do beyond that: a window icon (WM_SETICON), the
// picture inside a sunken-border child window, and topmost placement. The
// difference between the two is what those extras cost in paint time.
#include <windows.h>

namespace {

constexpr int kClientWidth = 681;
constexpr int kClientHeight = 250;
constexpr DWORD kViewerStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

HINSTANCE module;
HWND hidden;
#ifdef DIAG_WINDOW_EXTRAS
HICON icon;
#endif

// The picture of a viewer, kept with its window.
const BITMAPFILEHEADER* Picture(int id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
  return static_cast<const BITMAPFILEHEADER*>(LockResource(LoadResource(module, found)));
}

void PaintPicture(HWND window, const BITMAPFILEHEADER* file) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (file) {
    auto* info = reinterpret_cast<const BITMAPINFO*>(file + 1);
    const int w = info->bmiHeader.biWidth;
    const int h = info->bmiHeader.biHeight;
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, reinterpret_cast<const char*>(file) + file->bfOffBits,
                      info, DIB_RGB_COLORS);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const BITMAPFILEHEADER* file = Picture(LOWORD(wParam));
      RECT outer{0, 0, kClientWidth, kClientHeight};
      AdjustWindowRect(&outer, kViewerStyle, FALSE);
      const int width = outer.right - outer.left;
      const int height = outer.bottom - outer.top;
      HWND viewer = CreateWindowW(L"DiagViewer", L"Diagnostic Viewer", kViewerStyle,
                                  (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                  nullptr, nullptr, module, nullptr);
#ifdef DIAG_WINDOW_EXTRAS
      if (!icon)
        icon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
      SendMessageW(viewer, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
      SendMessageW(viewer, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
      HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"DiagViewer", L"",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, kClientWidth,
                                 kClientHeight - 1, viewer, nullptr, module, nullptr);
      SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(file));
      SetWindowPos(viewer, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
#else
      SetWindowLongPtrW(viewer, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(file));
#endif
      ShowWindow(viewer, SW_SHOW);
      return 0;
    }
    case WM_PAINT:
      PaintPicture(window, reinterpret_cast<const BITMAPFILEHEADER*>(
                               GetWindowLongPtrW(window, GWLP_USERDATA)));
      return 0;
    case WM_DESTROY:
      if (window == hidden) PostQuitMessage(0);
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
  windowClass.lpszClassName = L"DiagViewer";
  RegisterClassW(&windowClass);
  hidden = CreateWindowW(L"DiagViewer", L"Diagnostic Viewer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                         nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
