// The viewer windows and the road to them: what each layout item does, in
// which order, what "Exit" does, and how each viewer is built and drawn.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "forms/ResourcePicture.h"
#include "resources/ResourceIds.h"
#include "tray/Form1.h"
#include "viewers/ViewerForm.h"

namespace {

using Events = std::vector<std::string>;

const std::string kTopmost = " topmost 0,0,0,0 flags 3";
const std::string kBengaliKeyboard = "LoadKeyboardLayoutA 00000445 flags 2";

// What a user meets, written out and not read from the program's tables: the
// item chosen in the layout menu, the title of the window it opens, and
// whether Windows is asked for the Bengali keyboard.
const struct Seen {
  const wchar_t* caption;
  const char* title;
  bool keyboard;
} kSeen[] = {
    {L"Korvasi Layout", "Korvasi Layout Viewer", true},
    {L"Korvasi Inscript", "Korvasi Inscript Layout Viewer", false},
    {L"Uni Meranthi", "Uni Meranthi", false},
    {L"Dravik", "Oskin-Dravik1", false},
    {L"Quorin", "Quorin", false},
};

BOOL CALLBACK CollectVisibleTitle(HWND window, LPARAM titles) {
  if (IsWindowVisible(window))
    reinterpret_cast<std::vector<std::string>*>(titles)->push_back(WindowTitle(window));
  return TRUE;
}

// Form1 started; each Choose() is a left press on the icon answered by
// choosing the item in the layout menu.
class LayoutMenu : public ProgramTest {
 protected:
  LayoutMenu() { form1 = runtime.StartUp<Form1>(kForm1Properties).hWnd(); }

  Events Choose(const wchar_t* caption) {
    Record().events.clear();
    platform.choices.push_back(caption);
    PostMessageW(form1, WM_MOUSEMOVE, 0, WM_LBUTTONDOWN);
    PumpMessages();
    return Record().events;
  }

  // The titles of the windows on screen.
  static std::vector<std::string> Open() {
    std::vector<std::string> titles;
    EnumThreadWindows(GetCurrentThreadId(), CollectVisibleTitle, reinterpret_cast<LPARAM>(&titles));
    return titles;
  }

  Form& Viewer(::Viewer viewer) { return DefaultInstance(runtime, viewer); }

  HWND form1;
};

TEST_F(LayoutMenu, EachItemShowsItsViewerThenUnloadsTheOthersAndOnlyTheFirstAsksForTheKeyboard) {
  // From every other viewer to each one: the new window is made topmost
  // before the old one goes, and the keyboard request comes last.
  for (const Seen& from : kSeen) {
    for (const Seen& to : kSeen) {
      if (&from == &to) continue;
      Choose(from.caption);
      Events expected = {std::string("create ") + to.title,
                         "SetWindowPos " + std::string(to.title) + kTopmost,
                         std::string("destroy ") + from.title};
      if (to.keyboard) expected.push_back(kBengaliKeyboard);
      EXPECT_EQ(Choose(to.caption), expected) << from.title << " to " << to.title;
      EXPECT_EQ(Open(), std::vector<std::string>{to.title});
    }
  }
  EXPECT_TRUE(platform.errors.empty());
}

TEST_F(LayoutMenu, UnloadsAreInAscendingOrderWhateverIsOpen) {
  for (::Viewer v : {Viewer::Form6, Viewer::Form2, Viewer::Form5, Viewer::Form3}) Viewer(v).Show();
  EXPECT_EQ(Choose(L"Uni Meranthi"),
            (Events{"create Uni Meranthi", "SetWindowPos Uni Meranthi" + kTopmost,
                    "destroy Korvasi Layout Viewer", "destroy Korvasi Inscript Layout Viewer",
                    "destroy Oskin-Dravik1", "destroy Quorin"}));
}

TEST_F(LayoutMenu, ChoosingTheOpenLayoutAgainKeepsItsWindowAndAsksForTheKeyboardEachTime) {
  Choose(L"Korvasi Layout");
  HWND window = Viewer(Viewer::Form2).hWnd();
  SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  for (int again = 0; again < 2; ++again)
    EXPECT_EQ(Choose(L"Korvasi Layout"), Events{kBengaliKeyboard}) << again;
  EXPECT_EQ(Viewer(Viewer::Form2).hWnd(), window);
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(Choose(L"Quorin"), (Events{"create Quorin", "SetWindowPos Quorin" + kTopmost,
                                       "destroy Korvasi Layout Viewer"}));  // no request
}

TEST_F(LayoutMenu, AViewerClosedWithItsCloseBoxOpensAfreshAndTopmostAgain) {
  Choose(L"Dravik");
  SendMessageW(Viewer(Viewer::Form5).hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(Viewer(Viewer::Form5).IsLoaded());
  EXPECT_TRUE(IsWindow(form1));
  EXPECT_EQ(Choose(L"Dravik"),
            (Events{"create Oskin-Dravik1", "SetWindowPos Oskin-Dravik1" + kTopmost}));
}

TEST_F(LayoutMenu, AFailingShowStopsTheHandlerBeforeTheUnloadsAndTheKeyboardRequest) {
  Choose(L"Quorin");
  Record().onSetWindowPos = [](HWND) { throw RuntimeError("make the viewer topmost"); };
  EXPECT_EQ(Choose(L"Korvasi Layout"), (Events{"create Korvasi Layout Viewer",
                                               "SetWindowPos Korvasi Layout Viewer" + kTopmost}));
  EXPECT_TRUE(Viewer(Viewer::Form6).IsLoaded());
  EXPECT_EQ(platform.errors, Events{});  // reported when the loop ends the program
  EXPECT_TRUE(runtime.Failed());
}

// The keyboard goes to the new viewer at once (Alt+F4, Alt+Space), by way of
// its picture box, the form's first control.
TEST_F(LayoutMenu, ANewViewerHasTheKeyboard) {
  for (const Seen& seen : kSeen) {
    Choose(seen.caption);
    HWND focus = GetFocus();
    HWND viewer = GetAncestor(focus, GA_ROOT);
    EXPECT_EQ(WindowTitle(viewer), seen.title);
    EXPECT_EQ(GetForegroundWindow(), viewer) << seen.title;
    EXPECT_EQ(GetParent(focus), viewer) << seen.title << ": the picture box has the focus";
  }
}

TEST_F(LayoutMenu, AClickADoubleClickOrAKeyInAViewerDoesNothing) {
  Choose(L"Korvasi Inscript");
  HWND window = Viewer(Viewer::Form3).hWnd();
  HWND box = GetWindow(window, GW_CHILD);
  Record().events.clear();
  for (HWND target : {window, box}) {
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                         WM_RBUTTONUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP})
      SendMessageW(target, message, message == WM_CHAR ? 'a' : 0, MAKELPARAM(100, 100));
  }
  PumpMessages();
  EXPECT_TRUE(Record().events.empty());
  EXPECT_TRUE(Viewer(Viewer::Form3).IsLoaded());
}

TEST_F(ProgramTest, ExitUnloadsForm1ThenTheViewersAndTheIconGoesWhenForm1Ends) {
  platform.choices = {L"Uni Meranthi", L"Exit"};
  HWND form1 = nullptr;
  Record().onShellCall = [&](const ShellCall& call) {
    if (call.message != NIM_ADD) return;
    form1 = WindowOf(call);
    PostMessageW(form1, WM_MOUSEMOVE, 0, WM_LBUTTONDOWN);
  };
  // Once the viewer is on screen, a right press on the icon.
  Record().onSetWindowPos = [&](HWND) { PostMessageW(form1, WM_MOUSEMOVE, 0, WM_RBUTTONDOWN); };

  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 0);
  EXPECT_EQ(Record().events, (Events{"create Form1", "Shell_NotifyIconA add", "create Uni Meranthi",
                                     "SetWindowPos Uni Meranthi" + kTopmost, "destroy Form1",
                                     "destroy Uni Meranthi", "Shell_NotifyIconA delete"}));
  ASSERT_EQ(Record().shellCalls.size(), 2u);
  EXPECT_EQ(ReadInt32(&Record().shellCalls[1].bytes[4]),
            static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(form1)));
  EXPECT_EQ(ReadInt32(&Record().shellCalls[1].bytes[8]), 1);
  EXPECT_TRUE(platform.errors.empty());
}

// Each viewer as built from its row of the table.
struct ViewerGeometry {
  ::Viewer viewer;
  const char* title;
  int clientWidth;
  int clientHeight;
  int picture;
};

const ViewerGeometry kGeometry[] = {
    {Viewer::Form2, "Korvasi Layout Viewer", 681, 250, IDB_KEYBOARD_KORVASI_LAYOUT},
    {Viewer::Form3, "Korvasi Inscript Layout Viewer", 681, 250, IDB_KEYBOARD_KORVASI_INSCRIPT},
    {Viewer::Form4, "Uni Meranthi", 681, 250, IDB_KEYBOARD_UNI_MERANTHI},
    {Viewer::Form5, "Oskin-Dravik1", 679, 248, IDB_KEYBOARD_DRAVIK},
    {Viewer::Form6, "Quorin", 681, 250, IDB_KEYBOARD_QUORIN},
};

TEST_F(ProgramTest, EachViewerIsBuiltFromItsRow) {
  ASSERT_EQ(runtime.Screen().TwipsPerPixelX(), 15.0f) << "the sizes below are at 96 DPI";
  for (const ViewerGeometry& g : kGeometry) {
    Form& form = DefaultInstance(runtime, g.viewer);
    form.Show();
    HWND window = form.hWnd();
    EXPECT_EQ(WindowTitle(window), g.title);

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, g.clientWidth) << g.title;
    EXPECT_EQ(client.bottom, g.clientHeight) << g.title;

    RECT outer;
    GetWindowRect(window, &outer);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(std::abs(outer.left + outer.right - screenWidth), 1) << g.title << ": centred";
    EXPECT_LE(std::abs(outer.top + outer.bottom - screenHeight), 1) << g.title << ": centred";

    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU) << g.title;
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0) << g.title;
    EXPECT_EQ(exStyle & WS_EX_TOOLWINDOW, 0) << g.title << ": has a taskbar button";
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr) << g.title;
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0) << g.title;

    // Picture1: the only child, at the client's top-left, 681 x 249 with the
    // sunken border of a picture box.
    HWND box = GetWindow(window, GW_CHILD);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), nullptr);
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&boxRect), 2);
    EXPECT_EQ(boxRect.left, 0);
    EXPECT_EQ(boxRect.top, 0);
    EXPECT_EQ(boxRect.right, 681);
    EXPECT_EQ(boxRect.bottom, 249);
    EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    form.Unload();
  }
}

// The picture box's interior, read back after painting: the picture pixel for
// pixel from the top-left, the rest in the button-face colour.
TEST_F(ProgramTest, EachViewerDrawsItsPictureUnscaledFromTheTopLeft) {
  for (const ViewerGeometry& g : kGeometry) {
    Form& form = DefaultInstance(runtime, g.viewer);
    form.Show();
    HWND box = GetWindow(form.hWnd(), GW_CHILD);
    UpdateWindow(box);
    RECT interior;
    GetClientRect(box, &interior);

    HDC boxDc = GetDC(box);
    HDC memory = CreateCompatibleDC(boxDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = interior.right;
    info.bmiHeader.biHeight = -interior.bottom;  // top row first, as read below
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP capture = CreateDIBSection(boxDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, capture);
    BitBlt(memory, 0, 0, interior.right, interior.bottom, boxDc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    ReleaseDC(box, boxDc);
    DeleteDC(memory);

    const BitmapFile picture = ResourcePicture::Find(GetModuleHandleW(nullptr), g.picture).Bitmap();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb = GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);

    int wrong = 0;
    const auto* captured = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < interior.bottom; ++y) {
      for (int x = 0; x < interior.right; ++x) {
        const std::uint32_t expected =
            x < picture.Width() && y < picture.Height() ? picture.Rgb(x, y) : faceRgb;
        if ((captured[y * interior.right + x] & 0xFFFFFF) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << g.title;
    EXPECT_EQ(interior.right, 677) << g.title;  // one column of the box beside the picture
    DeleteObject(capture);
    form.Unload();
  }
}

}  // namespace
