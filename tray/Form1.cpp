#include "tray/Form1.h"

#include "forms/Runtime.h"
#include "resources/ResourceIds.h"
#include "tray/LayoutSwitching.h"
#include "tray/TrayMessage.h"
#include "viewers/ViewerForm.h"

namespace {

constexpr MenuControlProperties kForm1Menus[] = {
    {"MenuPopup", L"Popup", true},
    {"MenuVisible", L"Korvasi Layout", false},
    {"MenuInscript", L"Korvasi Inscript", false},
    {"MenuUnimeranthi", L"Uni Meranthi", false},
    {"MenuDravik", L"Dravik", false},
    {"MenuQuorin", L"Quorin", false},
    {"MenuPopup1", L"Popup1", true},
    {"MenuExit", L"Exit", false},
};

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
  TrayIconData_.uFlags = kTrayIconFlags;
  TrayIconData_.uCallbackMessage = kTrayCallbackMessage;
  TrayIconData_.hIcon = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Icon()));
  StoreTip(TrayIconData_, kTrayTip);
  CallShell(kNimAdd);
}

void Form1::RemoveTrayIcon() { CallShell(kNimDelete); }

void Form1::CallShell(std::uint32_t message) {
  // The shell's answer is not examined: a refused icon leaves the program
  // running without one, as a failed removal goes unnoticed at the end.
  NotifyIconCallForm form = ToCallForm(TrayIconData_);
  runtime().Routines().Call<ShellNotifyIconAFn>(Win32Routine::ShellNotifyIconA, message, &form);
  FromCallForm(form, TrayIconData_);
}

void Form1::OnMouseMove(int /*button*/, int /*shift*/, float x, float /*y*/) {
  switch (DecodeTrayMessage(x, runtime().Screen().TwipsPerPixelX())) {
    case kLeftButtonDown:
      PopupMenu(MenuPopup, MenuVisible);
      break;
    case kRightButtonDown:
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
  for (const LayoutChoice& choice : kLayoutChoices) {
    if (choice.menuItem == menuControl) ChooseLayout(runtime(), choice);
  }
}

bool Form1::OnOtherMessage(UINT message, WPARAM, LPARAM) {
  // A restarted shell forgets every icon; without ours the program could not
  // be reached or ended any more.
  if (message != taskbarCreated_) return false;
  AddTrayIcon();
  return true;
}
