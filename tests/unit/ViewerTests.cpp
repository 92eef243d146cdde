// The viewer windows and the road to them: what each layout item does, in
// which order, what "Exit" does, and how each viewer is built and drawn.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "resources/ResourceIds.h"
#include "tray/Form1.h"
#include "tray/LayoutSwitching.h"
#include "viewers/ViewerForm.h"

namespace {

using Events = std::vector<std::string>;

const std::string kTopmost = " topmost 0,0,0,0 flags 3";
const std::string kBengaliKeyboard = "LoadKeyboardLayoutA 00000445 flags 2";

// Form1 started; each Choose() is a real left press on the icon answered by
// choosing the item in the layout menu.
class LayoutMenu : public ProgramTest {
 protected:
  LayoutMenu() {
    form1 = runtime.StartUp<Form1>(kForm1Properties).hWnd();
    runtime.SetPopupMenuHandler([this](Form&, int, int) {
      const int item = choices.front();
      choices.pop_front();
      return item;
    });
  }

  Events Choose(int item) {
    Record().events.clear();
    choices.push_back(item);
    PostMessageW(form1, WM_MOUSEMOVE, 0, 0x201);
    PumpMessages();
    return Record().events;
  }

  Form& Viewer(::Viewer viewer) { return DefaultInstance(runtime, viewer); }

  HWND form1;
  std::deque<int> choices;
};

TEST_F(LayoutMenu, EachItemShowsItsViewerThenUnloadsTheOthersAndOnlyTheFirstAsksForTheKeyboard) {
  // From every other viewer to each one: the new window is made topmost
  // before the old one goes, and the keyboard request comes last.
  for (const LayoutChoice& from : kLayoutChoices) {
    for (const LayoutChoice& to : kLayoutChoices) {
      if (&from == &to) continue;
      Choose(from.menuItem);
      Events expected = {"create " + FormName(to.shown),
                         "SetWindowPos " + FormName(to.shown) + kTopmost,
                         "destroy " + FormName(from.shown)};
      if (to.requestsBengaliKeyboard) expected.push_back(kBengaliKeyboard);
      EXPECT_EQ(Choose(to.menuItem), expected)
          << FormName(from.shown) << " to " << FormName(to.shown);
      for (::Viewer v : kViewers) EXPECT_EQ(Viewer(v).IsLoaded(), v == to.shown) << FormName(v);
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(LayoutMenu, TheItemsMatchTheViewersAndTheMenu) {
  const struct {
    int item;
    ::Viewer viewer;
    bool keyboard;
  } expected[] = {{MenuVisible, Viewer::Form2, true},
                  {MenuInscript, Viewer::Form3, false},
                  {MenuUnimeranthi, Viewer::Form4, false},
                  {MenuDravik, Viewer::Form5, false},
                  {MenuQuorin, Viewer::Form6, false}};
  ASSERT_EQ(std::size(expected), kLayoutChoices.size());
  for (std::size_t i = 0; i < kLayoutChoices.size(); ++i) {
    EXPECT_EQ(kLayoutChoices[i].menuItem, expected[i].item);
    EXPECT_EQ(kLayoutChoices[i].shown, expected[i].viewer);
    EXPECT_EQ(kLayoutChoices[i].requestsBengaliKeyboard, expected[i].keyboard);
  }
}

TEST_F(LayoutMenu, UnloadsAreInAscendingOrderWhateverIsOpen) {
  for (::Viewer v : {Viewer::Form6, Viewer::Form2, Viewer::Form5, Viewer::Form3})
    Viewer(v).Show();
  EXPECT_EQ(Choose(MenuUnimeranthi),
            (Events{"create Form4", "SetWindowPos Form4" + kTopmost, "destroy Form2",
                    "destroy Form3", "destroy Form5", "destroy Form6"}));
}

TEST_F(LayoutMenu, ChoosingTheOpenLayoutAgainKeepsItsWindowAndAsksForTheKeyboardEachTime) {
  Choose(MenuVisible);
  HWND window = Viewer(Viewer::Form2).hWnd();
  SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  for (int again = 0; again < 2; ++again)
    EXPECT_EQ(Choose(MenuVisible), Events{kBengaliKeyboard}) << again;
  EXPECT_EQ(Viewer(Viewer::Form2).hWnd(), window);
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(Choose(MenuQuorin), (Events{"create Form6", "SetWindowPos Form6" + kTopmost,
                                        "destroy Form2"}));  // no request for the others
}

TEST_F(LayoutMenu, AViewerClosedWithItsCloseBoxOpensAfreshAndTopmostAgain) {
  Choose(MenuDravik);
  SendMessageW(Viewer(Viewer::Form5).hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(Viewer(Viewer::Form5).IsLoaded());
  EXPECT_TRUE(IsWindow(form1));
  EXPECT_EQ(Choose(MenuDravik), (Events{"create Form5", "SetWindowPos Form5" + kTopmost}));
}

TEST_F(LayoutMenu, AFailingShowStopsTheHandlerBeforeTheUnloadsAndTheKeyboardRequest) {
  Choose(MenuQuorin);
  Record().onSetWindowPos = [](HWND) { throw RuntimeError("make the viewer topmost"); };
  EXPECT_EQ(Choose(MenuVisible), (Events{"create Form2", "SetWindowPos Form2" + kTopmost}));
  EXPECT_TRUE(Viewer(Viewer::Form6).IsLoaded());
  EXPECT_EQ(errors, Events{});  // reported when the loop ends the program
  EXPECT_TRUE(runtime.Failed());
}

TEST_F(LayoutMenu, AClickADoubleClickOrAKeyInAViewerDoesNothing) {
  Choose(MenuInscript);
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
  std::deque<int> choices = {MenuUnimeranthi, MenuExit};
  runtime.SetPopupMenuHandler([&](Form&, int, int) {
    const int item = choices.front();
    choices.pop_front();
    return item;
  });
  HWND form1 = nullptr;
  Record().onShellCall = [&](const ShellCall& call) {
    if (call.message != 0) return;
    form1 = WindowOf(call);
    PostMessageW(form1, WM_MOUSEMOVE, 0, 0x201);
  };
  // Once Form4 is on screen, a right press on the icon.
  Record().onSetWindowPos = [&](HWND) { PostMessageW(form1, WM_MOUSEMOVE, 0, 0x204); };

  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 0);
  EXPECT_EQ(Record().events,
            (Events{"create Form1", "Shell_NotifyIconA add", "create Form4",
                    "SetWindowPos Form4" + kTopmost, "destroy Form1", "destroy Form4",
                    "Shell_NotifyIconA delete"}));
  ASSERT_EQ(Record().shellCalls.size(), 2u);
  EXPECT_EQ(ReadInt32(&Record().shellCalls[1].bytes[4]),
            static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(form1)));
  EXPECT_EQ(ReadInt32(&Record().shellCalls[1].bytes[8]), 1);
  EXPECT_TRUE(errors.empty());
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

    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(g.picture), MAKEINTRESOURCEW(10));
    auto* file = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(file + 14);
    const int bytesPerPixel = header->biBitCount / 8;
    const int stride = header->biWidth * bytesPerPixel;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    int wrong = 0;
    const auto* captured = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < interior.bottom; ++y) {
      for (int x = 0; x < interior.right; ++x) {
        std::uint32_t expected;
        if (x < header->biWidth && y < header->biHeight) {
          const unsigned char* p = file + 54 + (header->biHeight - 1 - y) * stride + x * bytesPerPixel;
          expected = p[0] | p[1] << 8 | p[2] << 16;
        } else {
          expected = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
        }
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
