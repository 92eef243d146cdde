// The forms run time: default instances, Show and Unload, the events, the
// end of the program and what a run-time error does.
#include <string>

#include "TestSupport.h"

namespace {

// A form that logs its events, and can be told to fail or to end itself.
class LoggingForm : public Form {
 public:
  using Form::Form;

  // Hooks run from inside Load and MouseMove; when empty, the event only logs or records.
  std::function<void(LoggingForm&)> onLoad;
  std::function<void(LoggingForm&)> onMouseMove;
  // The -1 start lets a test see that no mouse move arrived.
  float lastX = -1;
  float lastY = -1;

 protected:
  void OnLoad() override {
    // Record() is the log shared with the window creation and destruction entries. Load appends
    // "Load " and the caption before the hook runs.
    Record().events.push_back("Load " + Narrow(Properties().caption));
    if (onLoad) onLoad(*this);
  }
  void OnTerminate() override {
    Record().events.push_back("Terminate " + Narrow(Properties().caption));
  }
  // The two ints are not used; only the x and y given to the event are kept.
  void OnMouseMove(int, int, float x, float y) override {
    lastX = x;
    lastY = y;
    if (onMouseMove) onMouseMove(*this);
  }
};

// Fields not named in the designated initializer keep their defaults. Both test forms are 3000 by
// 1500, fixed-border, centred on screen.
constexpr FormProperties Plain(const wchar_t* caption) {
  return {.caption = caption,
          .borderStyle = BorderStyle::FixedSingle,
          .minButton = false,
          .maxButton = false,
          .client = {0, 0, 3000, 1500},
          .startUpPosition = StartUpPosition::CenterScreen};
}
// Two property sets with different captions, and so different log lines. The test at 265 shows
// they also give two distinct default instances.
constexpr FormProperties kFirst = Plain(L"First");
constexpr FormProperties kSecond = Plain(L"Second");

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

using FormsRuntime = ProgramTest;

TEST_F(FormsRuntime, ADefaultInstanceIsMadeOnFirstReferenceWithoutAWindowOrLoad) {
  LoggingForm& first = runtime.DefaultInstance<LoggingForm>(kFirst);
  EXPECT_EQ(&runtime.DefaultInstance<LoggingForm>(kFirst), &first);
  EXPECT_NE(static_cast<Form*>(&runtime.DefaultInstance<LoggingForm>(kSecond)), &first);
  EXPECT_FALSE(first.IsLoaded());
  // A form that is not loaded has no window: hWnd throws a RuntimeError instead of returning null.
  EXPECT_THROW(first.hWnd(), RuntimeError);
  EXPECT_TRUE(Record().events.empty());
}

TEST_F(FormsRuntime, ShowLoadsOnceAndALoadedFormStaysWhereTheUserMovedIt) {
  LoggingForm& form = runtime.DefaultInstance<LoggingForm>(kFirst);
  // Starts true, so the check at 278 passes only if Load really ran and saw a hidden window.
  bool visibleDuringLoad = true;
  form.onLoad = [&](LoggingForm& f) { visibleDuringLoad = IsWindowVisible(f.hWnd()); };
  form.Show();
  ASSERT_TRUE(form.IsLoaded());
  EXPECT_TRUE(IsWindowVisible(form.hWnd()));
  EXPECT_FALSE(visibleDuringLoad);  // the window exists but is not shown yet

  // Moves the window to 10, 20. The second Show must neither reload the form nor centre it again.
  SetWindowPos(form.hWnd(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  form.Show();
  EXPECT_EQ(WindowRect(form.hWnd()).left, 10);
  EXPECT_EQ(WindowRect(form.hWnd()).top, 20);
  // Exactly one create and one Load despite the two Show calls.
  EXPECT_EQ(Record().events, (std::vector<std::string>{"create First", "Load First"}));
}

TEST_F(FormsRuntime, UnloadDestroysTheWindowKeepsTheObjectAndTheNextShowStartsAfresh) {
  LoggingForm& form = runtime.DefaultInstance<LoggingForm>(kFirst);
  form.Unload();  // not loaded: nothing happens
  EXPECT_TRUE(Record().events.empty());

  form.Show();
  // The centred position is kept, to check that a reload centres the form again instead of
  // restoring 10, 20.
  const RECT centred = WindowRect(form.hWnd());
  SetWindowPos(form.hWnd(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  form.Unload();
  EXPECT_FALSE(form.IsLoaded());
  form.Show();
  const RECT again = WindowRect(form.hWnd());
  EXPECT_EQ(again.left, centred.left);
  EXPECT_EQ(again.top, centred.top);
  EXPECT_EQ(Record().events,
            (std::vector<std::string>{"create First", "Load First", "destroy First", "create First",
                                      "Load First"}));
}

TEST_F(FormsRuntime, TheCloseBoxUnloadsThatFormAlone) {
  LoggingForm& first = runtime.DefaultInstance<LoggingForm>(kFirst);
  LoggingForm& second = runtime.DefaultInstance<LoggingForm>(kSecond);
  first.Show();
  second.Show();
  // The same command the close box sends.
  SendMessageW(second.hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(second.IsLoaded());
  EXPECT_TRUE(first.IsLoaded());
  // A form is still loaded, so the program would keep running.
  EXPECT_TRUE(runtime.AnyFormLoaded());
}

TEST_F(FormsRuntime, MouseMoveGivesXAndYInTwips) {
  // At 120 dots per inch horizontally, one pixel is 1440 / 120 = 12 twips; at 144 vertically it is
  // 10. So y = 7 pixels becomes 70 twips.
  platform.dotsPerInch = Platform::DotsPerInch{120, 144};
  LoggingForm& form = runtime.DefaultInstance<LoggingForm>(kFirst);
  form.Show();
  SendMessageW(form.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(WM_LBUTTONDOWN, 7));
  EXPECT_EQ(form.lastX, WM_LBUTTONDOWN * 12.0f);
  EXPECT_EQ(form.lastY, 7 * 10.0f);
}

TEST_F(FormsRuntime, TheProgramEndsWhenNoFormIsLoadedAndEveryObjectEndsOnce) {
  // The start-up form shows a second form and closes itself; the program runs
  // on until the second one closes too.
  LoggingForm& second = runtime.DefaultInstance<LoggingForm>(kSecond);
  // Posted rather than sent, so the close is handled by the message loop after Load has returned.
  second.onLoad = [](LoggingForm& f) { PostMessageW(f.hWnd(), WM_CLOSE, 0, 0); };
  LoggingForm& first = runtime.DefaultInstance<LoggingForm>(kFirst);
  first.onLoad = [&](LoggingForm& f) {
    // Showing the second form inside the first form's Load logs its create and Load before the
    // first form's close is handled.
    second.Show();
    PostMessageW(f.hWnd(), WM_CLOSE, 0, 0);
  };
  // Run returns 0 once the last loaded form has closed without a run-time error.
  EXPECT_EQ(runtime.Run<LoggingForm>(kFirst), 0);
  // Each window is destroyed when it closes. Terminate comes only at the program's end, once per
  // object, after both windows are gone.
  EXPECT_EQ(Record().events,
            (std::vector<std::string>{"create First", "Load First", "create Second", "Load Second",
                                      "destroy Second", "destroy First", "Terminate Second",
                                      "Terminate First"}));
  EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FormsRuntime, ARunTimeErrorInAnEventIsReportedOnceAndTheProgramEndsInOrder) {
  LoggingForm& first = runtime.DefaultInstance<LoggingForm>(kFirst);
  int moves = 0;
  // Two moves are queued, but the error raised by the first ends the program before the second is
  // handled.
  first.onLoad = [](LoggingForm& f) {
    PostMessageW(f.hWnd(), WM_MOUSEMOVE, 0, 0);
    PostMessageW(f.hWnd(), WM_MOUSEMOVE, 0, 0);
  };
  first.onMouseMove = [&](LoggingForm&) {
    ++moves;
    // The message text becomes part of the report, "Run-time error: could not do what failed.",
    // shown once through the platform.
    throw RuntimeError("do what failed");
  };
  // Exit code 1 after a run-time error.
  EXPECT_EQ(runtime.Run<LoggingForm>(kFirst), 1);
  EXPECT_EQ(platform.errors,
            (std::vector<std::string>{"Run-time error: could not do what failed."}));
  EXPECT_EQ(moves, 1);  // after the error no further event is raised
  EXPECT_EQ(Record().events, (std::vector<std::string>{"create First", "Load First",
                                                       "destroy First", "Terminate First"}));
}

TEST_F(FormsRuntime, ARunTimeErrorInTheStartUpFormsLoadEndsTheProgramToo) {
  HWND window = nullptr;
  runtime.DefaultInstance<LoggingForm>(kFirst).onLoad = [&](LoggingForm& f) {
    // The handle is captured before the throw, so it can be checked after Run returns.
    window = f.hWnd();
    throw RuntimeError("load what failed");
  };
  EXPECT_EQ(runtime.Run<LoggingForm>(kFirst), 1);
  EXPECT_EQ(platform.errors,
            (std::vector<std::string>{"Run-time error: could not load what failed."}));
  // The form object is gone with the program's end: its window went first.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Record().events, (std::vector<std::string>{"create First", "Load First",
                                                       "destroy First", "Terminate First"}));
}

TEST_F(FormsRuntime, AStartUpFormHiddenByItsLoadStaysHidden) {
  LoggingForm& first = runtime.DefaultInstance<LoggingForm>(kFirst);
  // The form hides itself from within its own Load.
  first.onLoad = [](LoggingForm& f) { f.SetVisible(false); };
  // StartUp shows the start-up form after loading it, but must not override a Load that hid it.
  EXPECT_FALSE(IsWindowVisible(runtime.StartUp<LoggingForm>(kFirst).hWnd()));
  LoggingForm& second = runtime.DefaultInstance<LoggingForm>(kSecond);
  // A form whose Load leaves it alone is visible after StartUp.
  EXPECT_TRUE(IsWindowVisible(runtime.StartUp<LoggingForm>(kSecond).hWnd()));
  EXPECT_TRUE(second.Visible());
}

}  // namespace
