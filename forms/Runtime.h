#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Form.h"
#include "FormProperties.h"
#include "Platform.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Win32Routines.h"

// The forms run time: default form instances, the message loop, the end of
// the program, and what happens to a run-time error.
class Runtime {
 public:
  explicit Runtime(HINSTANCE instance, Platform& platform = Platform::Windows());
  // Unloads every form and ends every object that still lives.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  HINSTANCE Instance() const { return instance_; }
  Platform& Platform() const { return platform_; }
  class Screen& Screen() { return screen_; }
  Win32Routines& Routines() { return routines_; }
  // An icon of the program's resources, loaded once and kept until the run
  // time ends, so every form showing it shares one handle.
  HICON IconResource(int id);

  // The one object of the form that these stored properties describe, made on
  // the first reference, without a window and without Load.
  template <class F>
  F& DefaultInstance(const FormProperties& properties) {
    if (Form* existing = Find(properties)) return static_cast<F&>(*existing);
    forms_.push_back(std::make_unique<F>(*this, properties));
    return static_cast<F&>(*forms_.back());
  }

  // Loads the start-up form and runs the message loop until no form is
  // loaded; then ends every object. Returns the process exit code.
  template <class F>
  int Run(const FormProperties& startUp) {
    StartUp<F>(startUp);
    return Loop();
  }

  // Loads the start-up form as Run does, without running the loop.
  template <class F>
  F& StartUp(const FormProperties& startUp) {
    F& form = DefaultInstance<F>(startUp);
    if (!error_) Guard([&] { form.StartUp(); });
    return form;
  }

  // Runs code of the program; a run-time error it raises ends the program in
  // order instead of escaping.
  template <class Code>
  void Guard(Code&& code) noexcept {
    try {
      code();
    } catch (const RuntimeError& error) {
      Fail(error);
    } catch (const std::exception& error) {
      Fail(RuntimeError(error.what()));
    } catch (...) {
      Fail(RuntimeError("unknown operation"));
    }
  }

  bool AnyFormLoaded() const;
  // After a run-time error no further event is raised.
  bool Failed() const { return error_.has_value(); }

 private:
  Form* Find(const FormProperties& properties) const;
  void Fail(const RuntimeError& error);
  int Loop();
  // Unloads every form, then ends every object.
  void EndProgram();
  void Report(const RuntimeError& error) const;

  HINSTANCE instance_;
  class Platform& platform_;
  class Screen screen_;
  Win32Routines routines_;
  // Before the forms, so their windows are gone before the icons they show.
  std::map<int, UniqueIcon> icons_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::optional<RuntimeError> error_;
};
