// From the icon's callback to a pop-up: the decoding of X, the two menus and
// their default items, and the run-time error a bad screen setting raises.
#include <cmath>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "tray/Form1.h"
#include "tray/TrayMessage.h"

namespace {

struct Popup {
  int menu;
  int defaultItem;
};

class TrayMenu : public ProgramTest {
 protected:
  TrayMenu() {
    runtime.SetPopupMenuHandler([this](Form&, int menu, int defaultItem) {
      popups.push_back({menu, defaultItem});
      return -1;
    });
  }

  HWND StartForm1() { return runtime.StartUp<Form1>(kForm1Properties).hWnd(); }

  std::vector<Popup> popups;
};

TEST_F(TrayMenu, OnlyTheTwoButtonPressesOpenAMenuAtAnyScreenSetting) {
  HWND form1 = StartForm1();
  // Whole and fractional twips per pixel: 96, 120, 144, 130, 110 and 72 DPI.
  const float settings[] = {15.0f, 12.0f, 10.0f, 1440.0f / 130, 1440.0f / 110, 20.0f};
  for (float twipsPerPixel : settings) {
    runtime.Screen().SetTwipsPerPixelX(twipsPerPixel);
    for (unsigned column = 0; column <= 0xFFFF; ++column) {
      popups.clear();
      SendMessageW(form1, WM_MOUSEMOVE, 1, static_cast<LPARAM>(column));
      if (column == 0x201) {
        ASSERT_EQ(popups.size(), 1u) << twipsPerPixel;
        EXPECT_EQ(popups[0].menu, MenuPopup);
        EXPECT_EQ(popups[0].defaultItem, MenuVisible);
      } else if (column == 0x204) {
        ASSERT_EQ(popups.size(), 1u) << twipsPerPixel;
        EXPECT_EQ(popups[0].menu, MenuPopup1);
        EXPECT_EQ(popups[0].defaultItem, MenuExit);
      } else {
        ASSERT_TRUE(popups.empty()) << "column " << column << " at " << twipsPerPixel;
      }
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST(DecodeTrayMessage, RoundsToTheNearestWholeNumberTiesToEven) {
  struct Case {
    const char* label;
    float x;
    float twipsPerPixel;
    std::int32_t expected;
  };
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
  for (const Case& c : cases) EXPECT_EQ(DecodeTrayMessage(c.x, c.twipsPerPixel), c.expected) << c.label;
}

TEST(DecodeTrayMessage, ADivisionFaultOrAQuotientBeyond32BitsIsARunTimeError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* label;
    float x;
    float twipsPerPixel;
  };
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

class BadScreenSetting : public TrayMenu, public ::testing::WithParamInterface<float> {};

TEST_P(BadScreenSetting, IsARunTimeErrorThatEndsTheProgramNotAMenu) {
  HWND form1 = StartForm1();
  runtime.Screen().SetTwipsPerPixelX(GetParam());
  SendMessageW(form1, WM_MOUSEMOVE, 1, 0x201);
  EXPECT_TRUE(popups.empty());
  // The loop ends at once, reports the error once and removes the icon.
  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("TwipsPerPixelX"), std::string::npos) << errors[0];
  ASSERT_EQ(Record().shellCalls.size(), 2u);
  EXPECT_EQ(Record().shellCalls[1].message, 2u);
  EXPECT_FALSE(IsWindow(form1));
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNaN, BadScreenSetting,
                         ::testing::Values(0.0f, std::numeric_limits<float>::quiet_NaN()));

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
