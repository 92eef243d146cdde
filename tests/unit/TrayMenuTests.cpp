// From the icon's callback to a pop-up: the decoding of X, the two menus, their
// default items and where they open, and what a screen without a resolution
// does.
#include <windows.h>
#include <shellapi.h>

#include <cmath>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "tray/Form1.h"
#include "tray/TrayMessage.h"

namespace {

const std::vector<std::wstring> kLayoutMenu = {L"Korvasi Layout", L"Korvasi Inscript",
                                                L"Uni Meranthi", L"Dravik", L"Quorin"};
const std::vector<std::wstring> kExitMenu = {L"Exit"};

class TrayMenu : public ProgramTest {
 protected:
  HWND StartForm1() { return runtime.StartUp<Form1>(kForm1Properties).hWnd(); }
};

TEST(TrayMenuAtAnyScreenSetting, OnlyTheTwoButtonPressesOpenAMenu) {
  // Whole and fractional twips per pixel: 15, 12, 10, 1440/130, 1440/110, 20.
  for (int dots : {96, 120, 144, 130, 110, 72}) {
    TestPlatform platform;
    platform.dotsPerInch = Platform::DotsPerInch{dots, dots};
    Runtime runtime(GetModuleHandleW(nullptr), platform);
    HWND form1 = runtime.StartUp<Form1>(kForm1Properties).hWnd();
    for (unsigned column = 0; column <= 0xFFFF; ++column) {
      platform.popups.clear();
      SendMessageW(form1, WM_MOUSEMOVE, MK_LBUTTON, static_cast<LPARAM>(column));
      if (column == WM_LBUTTONDOWN || column == WM_RBUTTONDOWN) {
        ASSERT_EQ(platform.popups.size(), 1u) << dots << " DPI";
        const Popup& popup = platform.popups[0];
        EXPECT_EQ(popup.items, column == WM_LBUTTONDOWN ? kLayoutMenu : kExitMenu) << dots;
        EXPECT_EQ(popup.defaultItem, 0) << dots << " DPI: the first item in bold";
      } else {
        ASSERT_TRUE(platform.popups.empty()) << "column " << column << " at " << dots << " DPI";
      }
    }
    EXPECT_TRUE(platform.errors.empty()) << dots;
  }
}

// The pop-up's owner is made the foreground window before the menu is
// tracked, and a WM_NULL is posted to it after: without either, a click
// elsewhere or Esc leaves the menu on screen.
TEST_F(TrayMenu, TheOwnerIsForegroundDuringThePopUpAndGetsAWmNullAfterIt) {
  HWND form1 = StartForm1();
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    SetForegroundWindow(other);
    MSG message;
    while (PeekMessageW(&message, form1, 0, 0, PM_REMOVE)) {
    }
    platform.popups.clear();
    SendMessageW(form1, WM_MOUSEMOVE, 0, press);
    ASSERT_EQ(platform.popups.size(), 1u);
    EXPECT_TRUE(platform.popups[0].ownerInForeground) << press;
    EXPECT_EQ(platform.popups[0].owner, form1);
    bool nullPosted = false;
    while (PeekMessageW(&message, form1, 0, 0, PM_REMOVE)) nullPosted |= message.message == WM_NULL;
    EXPECT_TRUE(nullPosted) << press;
  }
  DestroyWindow(other);
}

TEST_F(TrayMenu, AScreenWithoutAResolutionEndsTheProgramWithOneReport) {
  platform.dotsPerInch = Platform::DotsPerInch{0, 0};
  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 1);
  EXPECT_EQ(platform.errors,
            std::vector<std::string>{"Run-time error: could not read the screen's resolution."});
  for (const ShellCall& call : Record().shellCalls) EXPECT_EQ(call.message, DWORD{NIM_DELETE});
}

TEST_F(TrayMenu, TheMenuTreeHoldsTheTwoMenusInTheirStoredOrder) {
  HMENU bar = GetMenu(StartForm1());
  ASSERT_NE(bar, nullptr);
  struct Menu {
    const wchar_t* caption;
    std::vector<std::wstring> items;
  };
  const Menu expected[] = {
      {L"Popup", {L"Korvasi Layout", L"Korvasi Inscript", L"Uni Meranthi", L"Dravik", L"Quorin"}},
      {L"Popup1", {L"Exit"}},
  };
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  for (int i = 0; i < 2; ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(bar, i, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, expected[i].caption);
    HMENU items = GetSubMenu(bar, i);
    ASSERT_EQ(GetMenuItemCount(items), static_cast<int>(expected[i].items.size()));
    for (std::size_t j = 0; j < expected[i].items.size(); ++j) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 64;
      ASSERT_TRUE(GetMenuItemInfoW(items, static_cast<UINT>(j), TRUE, &info));
      EXPECT_EQ(text, expected[i].items[j]);
      EXPECT_EQ(info.fType & MFT_SEPARATOR, 0u);
      EXPECT_EQ(info.fState & (MFS_CHECKED | MFS_DISABLED), 0u);
    }
  }
}

TEST_F(TrayMenu, Form1IsLoadedAndHiddenAfterStartUp) {
  HWND form1 = StartForm1();
  EXPECT_TRUE(IsWindow(form1));
  EXPECT_FALSE(IsWindowVisible(form1));
  EXPECT_EQ(WindowTitle(form1), "Korvasi Layout Viewer");
  EXPECT_EQ(Record().shellCalls.size(), 1u);
}

}  // namespace
