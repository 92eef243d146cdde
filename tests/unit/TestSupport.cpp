#include "TestSupport.h"

#include <cstring>

#include "tray/Form1.h"
#include "viewers/ViewerForm.h"

namespace {

// The program's forms by name: Form1 and Form2 share a title.
std::string LoggedName(const Form* form, HWND window) {
  if (!form) return WindowTitle(window);
  if (&form->Properties() == &kForm1Properties) return "Form1";
  for (Viewer viewer : kViewers) {
    if (&form->Properties() == &ViewerFormProperties(viewer)) return FormName(viewer);
  }
  return Narrow(form->Properties().caption);
}

std::string FormOf(HWND window) {
  return LoggedName(reinterpret_cast<const Form*>(GetWindowLongPtrW(window, GWLP_USERDATA)), window);
}

BOOL WINAPI RecordShellNotifyIconA(DWORD message, void* data) {
  ShellCall call{message, {}};
  std::memcpy(call.bytes.data(), data, call.bytes.size());
  Record().shellCalls.push_back(call);
  Record().events.push_back(message == 0 ? "Shell_NotifyIconA add" : "Shell_NotifyIconA delete");
  // A copy: the hook may replace itself while it runs.
  if (auto hook = Record().onShellCall) hook(call);
  return Record().shellAnswer;
}

BOOL WINAPI RecordSetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                               UINT flags) {
  Record().events.push_back(
      "SetWindowPos " + FormOf(window) +
      (insertAfter == HWND_TOPMOST ? " topmost" : " ?") +
      " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) + "," +
      std::to_string(cy) + " flags " + std::to_string(flags));
  if (auto hook = Record().onSetWindowPos) hook(window);
  return TRUE;
}

HKL WINAPI RecordLoadKeyboardLayoutA(const char* id, UINT flags) {
  Record().events.push_back(std::string("LoadKeyboardLayoutA ") + id + " flags " +
                            std::to_string(flags));
  return reinterpret_cast<HKL>(0x04450445);
}

bool IsFormWindow(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::wcscmp(name, Form::kClassName) == 0;
}

LRESULT CALLBACK LogWindows(int code, WPARAM wParam, LPARAM lParam) {
  auto window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND) {
    auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if (!(create->style & WS_CHILD) && create->lpszClass != nullptr &&
        !IS_INTRESOURCE(create->lpszClass) && std::wcscmp(create->lpszClass, Form::kClassName) == 0)
      Record().events.push_back(
          "create " + (create->lpCreateParams
                           ? LoggedName(static_cast<const Form*>(create->lpCreateParams), nullptr)
                           : Narrow(create->lpszName ? create->lpszName : L"")));
  } else if (code == HCBT_DESTROYWND && IsFormWindow(window)) {
    Record().events.push_back("destroy " + FormOf(window));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Recorded& Record() {
  static Recorded recorded;
  return recorded;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string WindowTitle(HWND window) {
  wchar_t title[128] = {};
  GetWindowTextW(window, title, 128);
  return Narrow(title);
}

std::int32_t ReadInt32(const unsigned char* bytes) {
  std::int32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

HWND WindowOf(const ShellCall& call) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(ReadInt32(&call.bytes[4])));
}

std::string FormName(Viewer viewer) { return "Form" + std::to_string(static_cast<int>(viewer) + 2); }

ProgramTest::ProgramTest() {
  Record() = Recorded{};
  Win32Routines& routines = runtime.Routines();
  routines.Replace(Win32Routine::ShellNotifyIconA,
                   reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&RecordShellNotifyIconA)));
  routines.Replace(Win32Routine::SetWindowPos,
                   reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&RecordSetWindowPos)));
  routines.Replace(Win32Routine::LoadKeyboardLayoutA,
                   reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&RecordLoadKeyboardLayoutA)));
  runtime.SetErrorReporter([this](const RuntimeError& error) { errors.push_back(error.Operation()); });
  runtime.SetPopupMenuHandler([](Form&, int, int) { return -1; });
  hook_ = SetWindowsHookExW(WH_CBT, LogWindows, nullptr, GetCurrentThreadId());
}

ProgramTest::~ProgramTest() {
  if (hook_) UnhookWindowsHookEx(hook_);
}

void ProgramTest::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
