#include "Runtime.h"

#include <string>

Runtime::Runtime(HINSTANCE instance, class Platform& platform)
    : instance_(instance), platform_(platform), screen_(platform), routines_(platform) {
  // A failure here is reported like any other once Run starts. A second run
  // time in one process finds the classes registered.
  Guard([&] {
    if (!Form::RegisterClass(instance) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      RaiseLastError("register the form class");
    if (!PictureBox::RegisterClass(instance) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      RaiseLastError("register the picture box class");
  });
}

Runtime::~Runtime() { EndProgram(); }

Form* Runtime::Find(const FormProperties& properties) const {
  for (const auto& form : forms_) {
    if (&form->Properties() == &properties) return form.get();
  }
  return nullptr;
}

HICON Runtime::IconResource(int id) {
  UniqueIcon& icon = icons_[id];
  if (!icon) {
    icon.Reset(static_cast<HICON>(
        LoadImageW(instance_, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR)));
    if (!icon) RaiseLastError("load the form's icon");
  }
  return icon.Get();
}

bool Runtime::AnyFormLoaded() const {
  for (const auto& form : forms_) {
    if (form->IsLoaded()) return true;
  }
  return false;
}

void Runtime::Fail(const RuntimeError& error) {
  if (error_) return;  // the first error is the one the user hears of
  error_ = error;
  // Ends any menu or other modal loop the error happened under.
  PostQuitMessage(1);
}

int Runtime::Loop() {
  MSG message;
  // The program ends when no form is loaded and no handler runs: checked
  // between messages, where no handler of ours can be running.
  while (!error_ && AnyFormLoaded()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  if (error_) {
    // A pending quit would close the message box at once.
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    Report(*error_);
  }
  EndProgram();
  return error_ ? 1 : 0;
}

void Runtime::EndProgram() {
  // Windows first, then the objects: Terminate runs with every form unloaded.
  for (auto& form : forms_) Guard([&] { form->Unload(); });
  for (auto& form : forms_) Guard([&] { form->Terminate(); });
  forms_.clear();
}

void Runtime::Report(const RuntimeError& error) const {
  std::wstring text = L"Run-time error: could not ";
  text.append(error.Operation().begin(), error.Operation().end());
  text += L".";
  if (error.SystemError() != 0) {
    wchar_t* system = nullptr;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error.SystemError(), 0, reinterpret_cast<wchar_t*>(&system), 0,
                       nullptr)) {
      text += L"\n\n";
      text += system;
      LocalFree(system);
    }
  }
  platform_.ReportError(forms_.empty() ? L"" : forms_.front()->Properties().caption, text);
}
