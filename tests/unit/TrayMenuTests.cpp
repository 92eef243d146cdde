// From the icon's callback to a pop-up: the decoding of X, the two menus, their
// default items and where they open, and what a screen without a resolution
// does.
#include <windows.h>
#include <shellapi.h>

#include <cmath>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "forms/PopupAlignment.h"
#include "tray/Form1.h"
#include "tray/TrayMessage.h"

namespace {

// The captions, in menu order, that the left press shows.
const std::vector<std::wstring> kLayoutMenu = {L"Korvasi Layout", L"Korvasi Inscript",
                                               L"Uni Meranthi", L"Dravik", L"Quorin"};
const std::vector<std::wstring> kExitMenu = {L"Exit"};

class TrayMenu : public ProgramTest {
 protected:
  // StartUp loads Form1 without running the message loop.
  HWND StartForm1() { return runtime.StartUp<Form1>(kForm1Properties).hWnd(); }
};

TEST(TrayMenuAtAnyScreenSetting, OnlyTheTwoButtonPressesOpenAMenu) {
  // Whole and fractional twips per pixel: 15, 12, 10, 1440/130, 1440/110, 20.
  for (int dots : {96, 120, 144, 130, 110, 72}) {
    TestPlatform platform;
    // The same resolution is used on both axes.
    platform.dotsPerInch = Platform::DotsPerInch{dots, dots};
    Runtime runtime(GetModuleHandleW(nullptr), platform);
    HWND form1 = runtime.StartUp<Form1>(kForm1Properties).hWnd();
    // Every 16-bit lParam goes through the callback. At each resolution, only 513 (WM_LBUTTONDOWN)
    // and 516 (WM_RBUTTONDOWN) may open a menu, so decoding through a fractional twips-per-pixel
    // ratio must give back exactly those values.
    for (unsigned column = 0; column <= 0xFFFF; ++column) {
      platform.popups.clear();
      // Sent, so any pop-up is recorded before the check below.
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
  // A second visible window to hold the foreground before each press.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    // Giving the foreground away first means the check below shows the program takes it back for
    // the menu.
    SetForegroundWindow(other);
    MSG message;
    // Drains what is already queued for Form1, so a WM_NULL found afterwards comes from this
    // press.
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

// A menu opens at the pointer on the side that leaves the pointer, and the
// icon under it, uncovered: otherwise the next press on the icon lands on
// the menu ("Exit", say) instead.
TEST(PopupAlignment, LeavesThePointerOutsideTheMenu) {
  // The middle of this work area is (640, 385).
  const RECT workArea{0, 0, 1280, 770};
  const struct {
    const char* label;
    POINT pointer;
    UINT flags;
  } cases[] = {
      {"top left", {10, 10}, TPM_LEFTALIGN | TPM_TOPALIGN},
      {"top right", {1270, 10}, TPM_RIGHTALIGN | TPM_TOPALIGN},
      {"bottom left", {10, 760}, TPM_LEFTALIGN | TPM_BOTTOMALIGN},
      {"bottom right, the usual tray", {1266, 760}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN},
      {"below the work area, a taskbar", {1266, 785}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN},
      {"the middle counts as right and lower", {640, 385}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN},
      {"just left of and above the middle", {639, 384}, TPM_LEFTALIGN | TPM_TOPALIGN},
  };
  // From (640, 385), x ≥ 640 opens the menu to the left of the pointer (right-aligned) and y ≥ 385
  // opens it above (bottom-aligned); (639, 384) gets the opposite flags.
  for (const auto& c : cases) EXPECT_EQ(PopupAlignment(c.pointer, workArea), c.flags) << c.label;
  // A work area that does not start at the screen's corner: a second monitor.
  EXPECT_EQ(PopupAlignment({1300, 100}, RECT{1280, 0, 2560, 1024}), TPM_LEFTALIGN | TPM_TOPALIGN);
}

TEST_F(TrayMenu, APressOnTheIconOpensTheMenuAtThePointerClearOfIt) {
  HWND form1 = StartForm1();
  RECT workArea;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  // Twelve pixels in from the work area's bottom-right corner, which falls on the right side and
  // the lower half.
  const POINT corner{workArea.right - 12, workArea.bottom - 12};
  SetCursorPos(corner.x, corner.y);
  POINT pointer;
  // The pop-up is compared with the position read back, not the position requested.
  GetCursorPos(&pointer);
  SendMessageW(form1, WM_MOUSEMOVE, 0, WM_RBUTTONDOWN);
  ASSERT_EQ(platform.popups.size(), 1u);
  const Popup& popup = platform.popups[0];
  EXPECT_EQ(popup.at.x, pointer.x);
  EXPECT_EQ(popup.at.y, pointer.y);
  EXPECT_EQ(popup.flags & (TPM_RIGHTALIGN | TPM_BOTTOMALIGN),
            UINT{TPM_RIGHTALIGN | TPM_BOTTOMALIGN});
  EXPECT_EQ(popup.flags & TPM_RIGHTBUTTON, UINT{TPM_RIGHTBUTTON})
      << "either button chooses an item, so a press of either outside closes the menu";
}

TEST(DecodeTrayMessage, RoundsToTheNearestWholeNumberTiesToEven) {
  struct Case {
    const char* label;
    float x;
    float twipsPerPixel;
    std::int32_t expected;
  };
  // The nearest float above 1025, which is not a tie, so it must round up.
  const float above = std::nextafter(1025.0f, 2000.0f);  // a hair above 512.5 at 2
  const float below = std::nextafter(1027.0f, 0.0f);     // a hair below 513.5 at 2
  const Case cases[] = {
      {"512.5 goes to 512", 1025.0f, 2.0f, 512},
      {"just above 512.5", above, 2.0f, 513},
      {"just below 513.5", below, 2.0f, 513},
      {"513.5 goes to 514", 1027.0f, 2.0f, 514},
      {"515.5 goes to 516", 1031.0f, 2.0f, 516},
      {"516.5 goes to 516", 1033.0f, 2.0f, 516},
      {"513 at 15", 513.0f * 15.0f, 15.0f, 513},
      {"516 at 15", 516.0f * 15.0f, 15.0f, 516},
      {"512 at 15", 512.0f * 15.0f, 15.0f, 512},
      {"513 at 1440/130", 513.0f * (1440.0f / 130), 1440.0f / 130, 513},
      {"negative", -7.5f, 1.0f, -8},
      {"the largest 32-bit value", 2147483520.0f, 1.0f, 2147483520},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeTrayMessage(c.x, c.twipsPerPixel), c.expected) << c.label;
}

TEST(DecodeTrayMessage, ADivisionFaultOrAQuotientBeyond32BitsIsARunTimeError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* label;
    float x;
    float twipsPerPixel;
  };
  // Division by zero, NaN, infinities, and quotients outside the 32-bit signed range.
  const Case cases[] = {
      {"zero twips per pixel", 513.0f, 0.0f},
      {"zero by zero", 0.0f, 0.0f},
      {"NaN twips per pixel", 7695.0f, nan},
      {"NaN X", nan, 15.0f},
      {"infinity by infinity", inf, inf},
      {"infinite X", inf, 15.0f},
      {"above 32 bits", 3.0e9f, 1.0f},
      {"below 32 bits", -3.0e9f, 1.0f},
      {"overflowing quotient", 3.0e38f, 1.0e-30f},
  };
  for (const Case& c : cases)
    EXPECT_THROW(DecodeTrayMessage(c.x, c.twipsPerPixel), RuntimeError) << c.label;
}

// Where a press outside an open menu reaches the icon, the shell reports it
// from inside the open menu's loop: that menu closes and the one the press
// asks for opens, instead of the press being lost.
TEST_F(TrayMenu, APressOnTheIconWhileAMenuIsOpenOpensItsMenuInstead) {
  HWND form1 = StartForm1();
  const struct {
    const char* label;
    UINT first;
    UINT second;
    std::vector<std::wstring> then;
  } cases[] = {
      {"right, then left", WM_RBUTTONDOWN, WM_LBUTTONDOWN, kLayoutMenu},
      {"left, then right", WM_LBUTTONDOWN, WM_RBUTTONDOWN, kExitMenu},
      {"left, then left", WM_LBUTTONDOWN, WM_LBUTTONDOWN, kLayoutMenu},
  };
  for (const auto& c : cases) {
    platform.popups.clear();
    // The guard sends one press only; without it, each pop-up the press opened would press again.
    bool pressed = false;
    platform.onPopup = [&](const Popup&) {
      if (pressed) return;
      pressed = true;
      // Sent from inside the first pop-up's tracking, as the shell reports a press while a menu
      // loop runs.
      SendMessageW(form1, WM_MOUSEMOVE, 0, c.second);
    };
    SendMessageW(form1, WM_MOUSEMOVE, 0, c.first);
    // The first menu, then the menu the second press asked for.
    ASSERT_EQ(platform.popups.size(), 2u) << c.label;
    EXPECT_EQ(platform.popups[1].items, c.then) << c.label;
    EXPECT_TRUE(platform.popups[1].ownerInForeground) << c.label;
  }
  EXPECT_TRUE(platform.errors.empty());
}

TEST_F(TrayMenu, AScreenWithoutAResolutionEndsTheProgramWithOneReport) {
  // A zero resolution, which decoding cannot divide by.
  platform.dotsPerInch = Platform::DotsPerInch{0, 0};
  // Exit code 1, with one report collected.
  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 1);
  EXPECT_EQ(platform.errors,
            std::vector<std::string>{"Run-time error: could not read the screen's resolution."});
  // Every recorded call is a delete, so no icon was added before the failure.
  for (const ShellCall& call : Record().shellCalls) EXPECT_EQ(call.message, DWORD{NIM_DELETE});
}

TEST_F(TrayMenu, TheMenuTreeHoldsTheTwoMenusInTheirStoredOrder) {
  // Form1's menu bar holds the two pop-up menus.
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
      // TRUE makes the lookup by position.
      ASSERT_TRUE(GetMenuItemInfoW(items, static_cast<UINT>(j), TRUE, &info));
      EXPECT_EQ(text, expected[i].items[j]);
      // No separators, and no item checked or disabled.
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
  // The one call is the add made at start-up.
  EXPECT_EQ(Record().shellCalls.size(), 1u);
}

}  // namespace
