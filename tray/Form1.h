#pragma once

#include <iterator>

#include "forms/Form.h"
#include "tray/TrayIconData.h"
#include "viewers/Layouts.h"

// Form1's menu controls, in their stored order: the layout menu, its five
// items (the rows of the layout table, in order), the exit menu and "Exit".
enum Form1Menu : int {
  MenuPopup,
  MenuVisible,
  MenuInscript,
  MenuUnimeranthi,
  MenuDravik,
  MenuQuorin,
  MenuPopup1,
  MenuExit,
};
static_assert(MenuPopup1 == MenuVisible + static_cast<int>(kLayouts.size()),
              "one item of the layout menu a layout");

// The layout menu's item for a row of the layout table, and back.
constexpr int LayoutMenuItem(std::size_t layout) { return MenuVisible + static_cast<int>(layout); }

extern const FormProperties kForm1Properties;

inline constexpr wchar_t kTrayTip[] = L"Korvasi Layout Viewer - https://www.korvasi.example ";
static_assert(std::size(kTrayTip) - 1 <= 63, "the tooltip's NUL must fit in szTip");

// The start-up form: never seen, it carries the tray icon and its menus.
class Form1 : public Form {
 public:
  Form1(Runtime& runtime, const FormProperties& properties);

  void AddTrayIcon();
  void RemoveTrayIcon();

 protected:
  void OnLoad() override;
  void OnTerminate() override;
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnClick(int menuControl) override;
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CallShell(DWORD message);

  TrayIconData TrayIconData_{};
  const UINT taskbarCreated_;
};
