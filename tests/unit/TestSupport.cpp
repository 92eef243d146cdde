/*
 * Logs the program's calls to three Windows routines, and its top-level form windows, into one
 * process-wide log that tests read back. TestPlatform::FindRoutine hands the program recording
 * functions in place of Shell_NotifyIconA, SetWindowPos and LoadKeyboardLayoutA. Each recording
 * function appends to Record() and then runs any hook the test has set there. A thread-local CBT
 * hook, installed by each ProgramTest, logs the creation and destruction of windows of the Form
 * class. TrackPopupMenu records each pop-up and answers it from the choices queue by posting the
 * chosen item's command.
 */
#include "TestSupport.h"

#include <cstring>

#include "tray/Form1.h"
#include "viewers/ViewerForm.h"

namespace {

// Forms by their titles, but Form1, whose title Form2 shares.
std::string LoggedName(const Form* form, HWND window) {
  // With no Form pointer, the window's own text is used; the create hook always passes a Form
  // here, with a null window.
  if (!form) return WindowTitle(window);
  // The check compares the address of the properties table, so only an instance built from
  // kForm1Properties is logged as "Form1".
  if (&form->Properties() == &kForm1Properties) return "Form1";
  return Narrow(form->Properties().caption);
}

// Reads the Form pointer kept in GWLP_USERDATA; a zero there takes the window-title path.
std::string FormOf(HWND window) {
  return LoggedName(reinterpret_cast<const Form*>(GetWindowLongPtrW(window, GWLP_USERDATA)),
                    window);
}

BOOL WINAPI RecordShellNotifyIconA(DWORD message, void* data) {
  ShellCall call{message, {}};
  // Exactly 88 bytes, the size of the bytes array, are copied, so the caller's record must be at
  // least that long.
  std::memcpy(call.bytes.data(), data, call.bytes.size());
  Record().shellCalls.push_back(call);
  // Message 0 is NIM_ADD; any other message is logged as "delete".
  Record().events.push_back(message == 0 ? "Shell_NotifyIconA add" : "Shell_NotifyIconA delete");
  // A copy: the hook may replace itself while it runs.
  if (auto hook = Record().onShellCall) hook(call);
  // A test sets shellAnswer to FALSE to make the shell refuse; it defaults to TRUE.
  return Record().shellAnswer;
}

BOOL WINAPI RecordSetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                               UINT flags) {
  // For example, Form1 moved to HWND_TOPMOST with zero position and size and flags 3 logs
  // "SetWindowPos Form1 topmost 0,0,0,0 flags 3"; any other insertAfter logs " ?".
  Record().events.push_back("SetWindowPos " + FormOf(window) +
                            (insertAfter == HWND_TOPMOST ? " topmost" : " ?") + " " +
                            std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) +
                            "," + std::to_string(cy) + " flags " + std::to_string(flags));
  // The hook runs after the event is logged, so a hook that throws still leaves the call in the
  // log.
  if (auto hook = Record().onSetWindowPos) hook(window);
  return TRUE;
}

HKL WINAPI RecordLoadKeyboardLayoutA(const char* id, UINT flags) {
  Record().events.push_back(std::string("LoadKeyboardLayoutA ") + id + " flags " +
                            std::to_string(flags));
  // A fixed non-null handle is returned; no layout is loaded.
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
  // Passing the event on with a zero result lets creation and destruction go ahead.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Recorded& Record() {
  // One log shared by every test in the process; ProgramTest's constructor resets it.
  static Recorded recorded;
  return recorded;
}

// Each wchar_t is cut to a char, which is exact only for ASCII text.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string WindowTitle(HWND window) {
  wchar_t title[128] = {};
  GetWindowTextW(window, title, 128);
  return Narrow(title);
}

std::int32_t ReadInt32(const unsigned char* bytes) {
  std::int32_t value;
  // memcpy reads four bytes at any alignment, in host byte order.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

HWND WindowOf(const ShellCall& call) {
  // The record stores only 32 bits for hWnd, at offset 4, so the handle is rebuilt by
  // sign-extending them through INT_PTR.
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(ReadInt32(&call.bytes[4])));
}

template <typename Fn>
FARPROC Routine(Fn* fn) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn));
}

FARPROC TestPlatform::FindRoutine(HMODULE library, const char* entry) {
  const std::string name = entry;
  if (name == "Shell_NotifyIconA") return Routine(&RecordShellNotifyIconA);
  if (name == "SetWindowPos") return Routine(&RecordSetWindowPos);
  if (name == "LoadKeyboardLayoutA") return Routine(&RecordLoadKeyboardLayoutA);
  return Platform::FindRoutine(library, entry);
}

BOOL TestPlatform::TrackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner) {
  // ownerInForeground is taken before anything else runs, so it reflects the state at the moment
  // the menu is tracked.
  Popup popup{owner, GetForegroundWindow() == owner, flags, at, {}, -1};
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
    popup.items.emplace_back(text);
  }
  // GetMenuDefaultItem gives -1 as a UINT when there is no default, and the cast turns that back
  // into -1.
  popup.defaultItem = static_cast<int>(GetMenuDefaultItem(menu, TRUE, 0));
  popups.push_back(popup);
  // The hook may send messages that re-enter TrackPopupMenu; the menu tests use this to press the
  // icon while a menu is open.
  if (onPopup) onPopup(popup);

  // With nothing queued, the menu is dismissed without a command.
  if (choices.empty()) return TRUE;
  const std::wstring caption = choices.front();
  choices.pop_front();
  // As Windows does for a chosen item: its command, posted to the owner.
  for (int i = 0; i < count; ++i) {
    // Matching is by caption, so a caption the menu lacks posts nothing. The command is posted,
    // not sent, so it is handled by the next pump of messages.
    if (popup.items[i] == caption) PostMessageW(owner, WM_COMMAND, GetMenuItemID(menu, i), 0);
  }
  return TRUE;
}

Platform::DotsPerInch TestPlatform::ScreenDotsPerInch() {
  return dotsPerInch ? *dotsPerInch : Platform::ScreenDotsPerInch();
}

void TestPlatform::ReportError(const std::wstring&, const std::wstring& text) {
  // The title is dropped; only the message text is kept.
  errors.push_back(Narrow(text));
}

ProgramTest::ProgramTest() {
  // Clears the events, the hooks and a refusing shellAnswer left over from an earlier test.
  Record() = Recorded{};
  // The hook covers only this thread, so only windows created on it are logged.
  hook_ = SetWindowsHookExW(WH_CBT, LogWindows, nullptr, GetCurrentThreadId());
}

ProgramTest::~ProgramTest() {
  // hook_ stays null if SetWindowsHookExW failed.
  if (hook_) UnhookWindowsHookEx(hook_);
}

void ProgramTest::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is skipped so draining continues; a quit posted here is dropped rather than ending
    // anything.
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
