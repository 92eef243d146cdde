#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "forms/RuntimeError.h"

// The record keeps window and icon handles in 32-bit fields and the shell is
// handed its 32-bit layout: a 64-bit build would pass truncated handles and a
// record a 64-bit shell misreads.
static_assert(sizeof(void*) == 4, "build for 32-bit Windows: the tray icon record is 32-bit only");

// The tray icon as Form1 holds it: six integers and a 64-character tooltip,
// kept from the icon's registration to its removal.
struct TrayIconData {
  std::int32_t cbSize;
  std::int32_t hWnd;
  std::int32_t uID;
  std::int32_t uFlags;
  std::int32_t uCallbackMessage;
  std::int32_t hIcon;
  wchar_t szTip[64];
};

// What Shell_NotifyIconA receives: the first, 88-byte ANSI form of
// NOTIFYICONDATA, built afresh for each call.
struct NotifyIconCallForm {
  std::int32_t cbSize;
  std::int32_t hWnd;
  std::int32_t uID;
  std::int32_t uFlags;
  std::int32_t uCallbackMessage;
  std::int32_t hIcon;
  char szTip[64];
};
static_assert(sizeof(NotifyIconCallForm) == 88, "the shell reads exactly 88 bytes");

inline constexpr std::int32_t kNotifyIconCallFormSize = sizeof(NotifyIconCallForm);
inline constexpr std::int32_t kTrayIconId = 1;
// The shell reports mouse activity on the icon as this message, with the
// mouse message that happened in lParam.
inline constexpr std::int32_t kTrayCallbackMessage = WM_MOUSEMOVE;

// Stores the text and one NUL left-aligned in szTip, spaces after them; text
// beyond the 64th character (the NUL included) is cut.
void StoreTip(TrayIconData& data, const wchar_t* text);

// The record converted for the shell and back: integers as they are, the
// tooltip one character to one byte of the ANSI code page.
NotifyIconCallForm ToCallForm(const TrayIconData& data);
void FromCallForm(const NotifyIconCallForm& form, TrayIconData& data);
