#pragma once

#include <cstdint>

#include "forms/RuntimeError.h"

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
inline constexpr std::int32_t kTrayCallbackMessage = 0x200;  // WM_MOUSEMOVE
inline constexpr std::int32_t kTrayIconFlags = 1 | 2 | 4;  // NIF_MESSAGE | NIF_ICON | NIF_TIP
inline constexpr std::uint32_t kNimAdd = 0;
inline constexpr std::uint32_t kNimDelete = 2;

// Stores the text and one NUL left-aligned in szTip, spaces after them; text
// beyond the 64th character (the NUL included) is cut.
void StoreTip(TrayIconData& data, const wchar_t* text);

// The record converted for the shell and back: integers as they are, the
// tooltip one character to one byte of the ANSI code page.
NotifyIconCallForm ToCallForm(const TrayIconData& data);
void FromCallForm(const NotifyIconCallForm& form, TrayIconData& data);
