#pragma once

#include <windows.h>

#include <optional>

#include "FormProperties.h"
#include "Handles.h"
#include "PictureBox.h"
#include "ResourcePicture.h"

class Runtime;

// A form: one object that lives until the program ends, and a window that
// exists only while the form is loaded. The window is built from the stored
// properties on every load, so nothing of an unloaded window survives.
class Form {
 public:
  static constexpr const wchar_t* kClassName = L"KorvasiForm";
  static ATOM RegisterClass(HINSTANCE instance);

  Form(Runtime& runtime, const FormProperties& properties);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormProperties& Properties() const { return properties_; }

  // Loads the form if it is not loaded (Load is raised inside the call), then
  // shows it. A loaded form stays where it is.
  void Show();
  // Destroys the window; the object stays. Nothing happens if not loaded.
  void Unload();

  bool IsLoaded() const { return window_ != nullptr; }
  bool Visible() const;
  void SetVisible(bool visible);
  HWND hWnd() const;
  // The form's icon; forms with the same icon share one handle.
  HICON Icon();
  // Pops the items of a top-level menu up at the pointer, the default item in
  // bold; a chosen item raises its Click. Asked again while its pop-up is
  // open, the form closes that one and then pops up the one asked for.
  void PopupMenu(int menu, int defaultItem);

 protected:
  Runtime& runtime() const { return runtime_; }

  // Events; a form handles those it overrides.
  virtual void OnLoad() {}
  virtual void OnTerminate() {}
  virtual void OnMouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnClick(int /*menuControl*/) {}
  // Window messages no event stands for; true when handled.
  virtual bool OnOtherMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return false;
  }

 private:
  friend class Runtime;

  void Load();
  // Loads the start-up form and shows it unless its Load handler hid it.
  void StartUp();
  void Terminate();

  HWND CreateFormWindow();
  void TrackPopup(int menu, int defaultItem);
  UniqueMenu CreateMenuBar() const;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void RaiseMouseMove(WPARAM wParam, LPARAM lParam);
  void RaiseClick(WPARAM wParam);

  Runtime& runtime_;
  const FormProperties& properties_;
  HWND window_ = nullptr;
  std::optional<ResourcePicture> background_;
  std::optional<PictureBox> picture1_;
  bool hiddenByLoad_ = false;
  struct PopupRequest {
    int menu;
    int defaultItem;
  };
  bool tracking_ = false;
  std::optional<PopupRequest> nextPopup_;
};
