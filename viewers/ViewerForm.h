#pragma once

#include "forms/Form.h"

class Runtime;

// The viewer forms Form2 to Form6, in the order of their menu items.
enum class Viewer { Form2, Form3, Form4, Form5, Form6 };
inline constexpr Viewer kViewers[] = {Viewer::Form2, Viewer::Form3, Viewer::Form4, Viewer::Form5,
                                      Viewer::Form6};

// A window showing one keyboard picture; all five are this one kind, built
// from their rows of the table of stored properties.
class ViewerForm : public Form {
 public:
  using Form::Form;

 protected:
  void OnLoad() override;
};

const FormProperties& ViewerFormProperties(Viewer viewer);

// The viewer's default instance, made on the first reference.
ViewerForm& DefaultInstance(Runtime& runtime, Viewer viewer);
