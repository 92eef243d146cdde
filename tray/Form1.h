#pragma once

#include <iterator>

#include "forms/Form.h"
#include "tray/TrayIconData.h"

// Form1's menu controls, in their stored order.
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

extern const FormProperties kForm1Properties;

inline constexpr wchar_t kTrayTip[] = L"Korvasi Layout Viewer - https://www.korvasi.example ";
static_assert(std::size(kTrayTip) - 1 <= 63, "the tooltip's NUL must fit in szTip");

// The start-up form: never seen, it carries the tray icon and its menus.
class Form1 : public Form {
 public:
  Form1(Runtime& runtime, const FormProperties& properties);

  void AddTrayIcon();
  void RemoveTrayIcon();
  const TrayIconData& HeldTrayIconData() const { return TrayIconData_; }

 protected:
  void OnLoad() override;
  void OnTerminate() override;
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnClick(int menuControl) override;
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CallShell(std::uint32_t message);

  TrayIconData TrayIconData_{};
  const UINT taskbarCreated_;
};
