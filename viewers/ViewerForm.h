#pragma once

#include <iterator>

#include "forms/Form.h"
#include "viewers/Layouts.h"

class Runtime;

// The viewer forms Form2 to Form6, one a row of the layout table, in its order.
enum class Viewer { Form2, Form3, Form4, Form5, Form6 };
inline constexpr Viewer kViewers[] = {Viewer::Form2, Viewer::Form3, Viewer::Form4, Viewer::Form5,
                                      Viewer::Form6};
static_assert(std::size(kViewers) == kLayouts.size(), "one viewer form a layout");

inline const Layout& LayoutOf(Viewer viewer) { return kLayouts[static_cast<std::size_t>(viewer)]; }

// A window showing one keyboard picture; all five are this one kind, built
// from their rows of the layout table.
class ViewerForm : public Form {
 public:
  using Form::Form;

 protected:
  void OnLoad() override;
};

// The viewer's default instance, made on the first reference.
ViewerForm& DefaultInstance(Runtime& runtime, Viewer viewer);
