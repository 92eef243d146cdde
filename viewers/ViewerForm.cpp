#include "viewers/ViewerForm.h"

#include "forms/Runtime.h"

void ViewerForm::OnLoad() {
  // Above every ordinary window, so the picture stays in sight while the user
  // types in another program; position and size stay as loaded.
  runtime().Routines().Call<SetWindowPosFn>(Win32Routine::SetWindowPos, hWnd(), HWND_TOPMOST, 0, 0,
                                            0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

ViewerForm& DefaultInstance(Runtime& runtime, Viewer viewer) {
  return runtime.DefaultInstance<ViewerForm>(LayoutOf(viewer).viewer);
}
