#include "tray/Form1.h"

#include <string_view>

#include "forms/Runtime.h"
#include "resources/ResourceIds.h"
#include "tray/LayoutSwitching.h"
#include "tray/TrayMessage.h"
#include "viewers/ViewerForm.h"

namespace {

constexpr std::array<MenuControlProperties, MenuExit + 1> kForm1Menus = [] {
  std::array<MenuControlProperties, MenuExit + 1> menus{};
  menus[MenuPopup] = {"MenuPopup", L"Popup", true};
  for (std::size_t i = 0; i < kLayouts.size(); ++i) menus[LayoutMenuItem(i)] = kLayouts[i].menuItem;
  menus[MenuPopup1] = {"MenuPopup1", L"Popup1", true};
  menus[MenuExit] = {"MenuExit", L"Exit", false};
  return menus;
}();

// The names the code uses are the names the table gives its rows.
constexpr bool Named(Form1Menu control, std::string_view name) {
  return kForm1Menus[control].name == name;
}
static_assert(Named(MenuVisible, "MenuVisible") && Named(MenuInscript, "MenuInscript") &&
                  Named(MenuUnimeranthi, "MenuUnimeranthi") && Named(MenuDravik, "MenuDravik") &&
                  Named(MenuQuorin, "MenuQuorin"),
              "the layout table's rows are in the order of Form1's menu controls");

}  // namespace

const FormProperties kForm1Properties = {
    .caption = L"Korvasi Layout Viewer",
    .borderStyle = BorderStyle::Sizable,
    .maxButton = false,
    .client = {165, 735, 4680, 3090},
    .startUpPosition = StartUpPosition::WindowsDefault,
    .iconResource = IDI_APPLICATION_ICON,
    .menus = kForm1Menus,
};

Form1::Form1(Runtime& runtime, const FormProperties& properties)
    : Form(runtime, properties), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

void Form1::OnLoad() {
  AddTrayIcon();
  SetVisible(false);
}

void Form1::OnTerminate() { RemoveTrayIcon(); }

void Form1::AddTrayIcon() {
  TrayIconData_.cbSize = kNotifyIconCallFormSize;
  TrayIconData_.hWnd = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(hWnd()));
  TrayIconData_.uID = kTrayIconId;
  TrayIconData_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayIconData_.uCallbackMessage = kTrayCallbackMessage;
  TrayIconData_.hIcon = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Icon()));
  StoreTip(TrayIconData_, kTrayTip);
  CallShell(NIM_ADD);
}

void Form1::RemoveTrayIcon() { CallShell(NIM_DELETE); }

void Form1::CallShell(DWORD message) {
  // The shell's answer is not examined: a refused icon leaves the program
  // running without one, as a failed removal goes unnoticed at the end.
  NotifyIconCallForm form = ToCallForm(TrayIconData_);
  runtime().Routines().Call<ShellNotifyIconAFn>(Win32Routine::ShellNotifyIconA, message, &form);
  FromCallForm(form, TrayIconData_);
}

void Form1::OnMouseMove(int /*button*/, int /*shift*/, float x, float /*y*/) {
  switch (DecodeTrayMessage(x, runtime().Screen().TwipsPerPixelX())) {
    case WM_LBUTTONDOWN:
      PopupMenu(MenuPopup, MenuVisible);
      break;
    case WM_RBUTTONDOWN:
      PopupMenu(MenuPopup1, MenuExit);
      break;
    default:
      break;  // moves, releases, double clicks and the middle button
  }
}

void Form1::OnClick(int menuControl) {
  if (menuControl == MenuExit) {
    // Form1 first, then the viewers; the icon goes when Form1's object ends.
    Unload();
    for (Viewer viewer : kViewers) DefaultInstance(runtime(), viewer).Unload();
    return;
  }
  const int layout = menuControl - MenuVisible;
  if (layout >= 0 && layout < static_cast<int>(std::size(kViewers)))
    ChooseLayout(runtime(), kViewers[layout]);
}

bool Form1::OnOtherMessage(UINT message, WPARAM, LPARAM) {
  // A restarted shell forgets every icon; without ours the program could not
  // be reached or ended any more.
  if (message != taskbarCreated_) return false;
  AddTrayIcon();
  return true;
}
