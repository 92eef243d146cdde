#pragma once

#include <windows.h>

// Where a pop-up menu opened at the pointer lies: on the side that leaves the
// pointer outside it, as Windows places a menu that would run off the screen.
// Its right edge is at the pointer in the right half of the work area, its
// bottom edge in the lower half. A menu laid over the pointer, and so over
// the tray icon under it, would take the next press meant for the icon.
inline UINT PopupAlignment(POINT pointer, const RECT& workArea) {
  UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN;
  if (pointer.x >= workArea.left + (workArea.right - workArea.left) / 2) flags |= TPM_RIGHTALIGN;
  if (pointer.y >= workArea.top + (workArea.bottom - workArea.top) / 2) flags |= TPM_BOTTOMALIGN;
  return flags;
}
