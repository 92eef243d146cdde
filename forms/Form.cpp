#include "Form.h"

#include "PopupAlignment.h"
#include "Runtime.h"
#include "RuntimeError.h"
#include "WindowClass.h"

namespace {

DWORD StyleFor(const FormProperties& p) {
  DWORD style = WS_CLIPCHILDREN;
  switch (p.borderStyle) {
    case BorderStyle::None:
      return style | WS_POPUP;
    case BorderStyle::FixedSingle:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
      break;
    case BorderStyle::Sizable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      break;
  }
  if (p.minButton) style |= WS_MINIMIZEBOX;
  if (p.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

int MouseButtons(WPARAM keys) {
  return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
         ((keys & MK_MBUTTON) ? 4 : 0);
}

int ModifierKeys(WPARAM keys) {
  return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
         ((GetKeyState(VK_MENU) < 0) ? 4 : 0);
}

}  // namespace

ATOM Form::RegisterClass(HINSTANCE instance) {
  return RegisterWindowClass(instance, kClassName, WindowProc);
}

Form::Form(Runtime& runtime, const FormProperties& properties)
    : runtime_(runtime), properties_(properties) {}

Form::~Form() {
  if (window_) DestroyWindow(window_);
}

void Form::Show() {
  if (!IsLoaded()) Load();
  const bool wasVisible = IsWindowVisible(window_);
  SetVisible(true);
  // Painted now, not when the handler returns: whatever the handler does
  // next (closing the window it replaces) happens with this one on screen.
  UpdateWindow(window_);
  // Showing a hidden window activates it; a form already on screen is
  // activated too, instead of leaving the keyboard with a hidden window.
  if (wasVisible) SetForegroundWindow(window_);
}

void Form::StartUp() {
  Load();
  if (!hiddenByLoad_) SetVisible(true);
}

void Form::Load() {
  hiddenByLoad_ = false;
  window_ = CreateFormWindow();
  OnLoad();
}

void Form::Unload() {
  if (!window_) return;
  if (!DestroyWindow(window_)) RaiseLastError("unload a form");
}

void Form::Terminate() { OnTerminate(); }

bool Form::Visible() const { return window_ && IsWindowVisible(window_); }

void Form::SetVisible(bool visible) {
  if (!window_) Load();  // as with any property, touching it loads the form
  if (!visible) hiddenByLoad_ = true;
  ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
}

HWND Form::hWnd() const {
  if (!window_) throw RuntimeError("read hWnd of a form that is not loaded");
  return window_;
}

HICON Form::Icon() {
  return properties_.iconResource ? runtime_.IconResource(properties_.iconResource) : nullptr;
}

UniqueMenu Form::CreateMenuBar() const {
  if (properties_.menus.empty()) return {};
  UniqueMenu bar(CreateMenu());
  if (!bar) RaiseLastError("create the menus");
  HMENU open = nullptr;
  for (std::size_t i = 0; i < properties_.menus.size(); ++i) {
    const MenuControlProperties& control = properties_.menus[i];
    const UINT_PTR command = MenuCommand(static_cast<int>(i));
    if (control.submenu) {
      // The bar owns the submenu once appended; until then nothing would free it.
      open = CreatePopupMenu();
      if (!open || !AppendMenuW(bar.Get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(open),
                                control.caption)) {
        const DWORD error = GetLastError();
        if (open) DestroyMenu(open);
        throw RuntimeError("create the menus", error);
      }
    } else if (!AppendMenuW(open ? open : bar.Get(), MF_STRING, command, control.caption)) {
      RaiseLastError("create the menus");
    }
  }
  return bar;
}

HWND Form::CreateFormWindow() {
  const Screen& screen = runtime_.Screen();
  const float twipsX = screen.TwipsPerPixelX();
  const float twipsY = screen.TwipsPerPixelY();
  UniqueMenu menuBar = CreateMenuBar();

  const DWORD style = StyleFor(properties_);
  const DWORD exStyle = 0;
  RECT outer{0, 0, TwipsToPixels(properties_.client.width, twipsX),
             TwipsToPixels(properties_.client.height, twipsY)};
  if (!AdjustWindowRectEx(&outer, style, menuBar ? TRUE : FALSE, exStyle))
    RaiseLastError("size a form");
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;

  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  switch (properties_.startUpPosition) {
    case StartUpPosition::Manual:
      x = TwipsToPixels(properties_.client.left, twipsX);
      y = TwipsToPixels(properties_.client.top, twipsY);
      break;
    case StartUpPosition::CenterOwner:  // no form has an owner
    case StartUpPosition::CenterScreen:
      x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
      y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
      break;
    case StartUpPosition::WindowsDefault:
      break;
  }

  if (properties_.pictureResource)
    background_ = ResourcePicture::Find(runtime_.Instance(), properties_.pictureResource);

  HWND window = CreateWindowExW(exStyle, kClassName, properties_.caption, style, x, y, width,
                                height, nullptr, menuBar.Get(), runtime_.Instance(), this);
  if (!window) RaiseLastError("load a form");
  menuBar.Release();  // destroyed with the window from now on

  // The caption draws the big icon scaled down when no small one is set.
  if (HICON icon = Icon())
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  if (properties_.picture1) {
    try {
      picture1_.emplace(window, runtime_.Instance(), *properties_.picture1, screen);
    } catch (...) {
      DestroyWindow(window);
      throw;
    }
  }
  return window;
}

void Form::PopupMenu(int menu, int defaultItem) {
  // The shell reports a press on the icon while our menu is open from inside
  // that menu's loop, where a second menu cannot start: the open one closes
  // and the new one follows once the loop has ended.
  if (tracking_) {
    nextPopup_ = PopupRequest{menu, defaultItem};
    EndMenu();
    return;
  }
  struct Tracking {
    explicit Tracking(bool& flag) : flag_(flag) { flag_ = true; }
    ~Tracking() { flag_ = false; }
    bool& flag_;
  };
  for (std::optional<PopupRequest> next = PopupRequest{menu, defaultItem}; next;) {
    nextPopup_.reset();
    {
      Tracking tracking(tracking_);
      TrackPopup(next->menu, next->defaultItem);
    }
    next = nextPopup_;
  }
}

void Form::TrackPopup(int menu, int defaultItem) {
  HWND owner = hWnd();
  // The stored tree lists each top-level menu before its items, so its place
  // among the top-level menus is the count of submenus before it.
  int position = 0;
  for (int i = 0; i < menu; ++i) position += properties_.menus[i].submenu ? 1 : 0;
  HMENU items = GetSubMenu(GetMenu(owner), position);
  if (!items) RaiseLastError("find the pop-up menu");
  SetMenuDefaultItem(items, MenuCommand(defaultItem), FALSE);

  POINT pointer{};
  GetCursorPos(&pointer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  // A menu left in keyboard mode (a window's system menu after Esc) would
  // refuse the pop-up; the press on the icon means the user is done with it.
  EndMenu();
  // The owner must be the foreground window, or the menu stays on screen
  // after a click elsewhere or Esc.
  SetForegroundWindow(owner);
  SetLastError(ERROR_SUCCESS);
  // Either button chooses an item, so a press of either outside the menu
  // closes it, as it does on Windows; with the left button alone Wine lets a
  // right press pass the menu by and leaves it open.
  const BOOL shown = runtime_.Platform().TrackPopupMenu(
      items, PopupAlignment(pointer, monitor.rcWork) | TPM_RIGHTBUTTON, pointer, owner);
  const DWORD error = GetLastError();
  // Makes the task switch that lets the next click elsewhere close a menu.
  PostMessageW(owner, WM_NULL, 0, 0);
  // Another window's menu whose loop has not ended yet refuses the pop-up:
  // the user pressed the icon again, which is no error.
  if (!shown && error != ERROR_SUCCESS && error != ERROR_POPUP_ALREADY_ACTIVE)
    throw RuntimeError("pop up a menu", error);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Form*>(create->lpCreateParams);
    self->window_ = window;  // messages arrive before CreateWindowExW returns
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);

  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->picture1_.reset();
    self->background_.reset();
    return DefWindowProcW(window, message, wParam, lParam);
  }

  LRESULT result = 0;
  bool handled = false;
  self->runtime_.Guard([&] {
    if (self->runtime_.Failed()) return;
    result = self->HandleMessage(message, wParam, lParam);
    handled = true;
  });
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;
  switch (message) {
    case WM_MOUSEMOVE:
      RaiseMouseMove(wParam, lParam);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && lParam == 0) {
        RaiseClick(wParam);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // The form hands the keyboard to its first control, as a dialog does.
      // Under Wine this also gives X's input focus to a form activated before
      // it was first shown (a viewer is made topmost while still hidden):
      // Wine moves it when the window maps with the focus on a child of it,
      // and would otherwise leave the keyboard with whatever had it before.
      if (picture1_) {
        SetFocus(picture1_->Window());
        return 0;
      }
      break;
    case WM_PAINT:
      if (background_) {
        PaintClientWithPicture(window_, *background_);
        return 0;
      }
      break;
    default:
      if (OnOtherMessage(message, wParam, lParam)) return 0;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Form::RaiseMouseMove(WPARAM wParam, LPARAM lParam) {
  const Screen& screen = runtime_.Screen();
  // X and Y in twips: the pixel position times the screen's twips per pixel.
  const float x = static_cast<float>(LOWORD(lParam)) * screen.TwipsPerPixelX();
  const float y = static_cast<float>(HIWORD(lParam)) * screen.TwipsPerPixelY();
  OnMouseMove(MouseButtons(wParam), ModifierKeys(wParam), x, y);
}

void Form::RaiseClick(WPARAM wParam) {
  const int control = MenuControl(LOWORD(wParam));
  if (control < 0 || control >= static_cast<int>(properties_.menus.size())) return;
  if (properties_.menus[control].submenu) return;
  OnClick(control);
}
