/*
 * Fills the tooltip of Form1's tray record and converts that record to the 88-byte ANSI form that
 * Shell_NotifyIconA reads, and back again. Form1 builds a fresh form before each shell call and
 * copies it back afterwards.
 */
#include "TrayIconData.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

void StoreTip(TrayIconData& data, const wchar_t* text) {
  constexpr std::size_t kTipLength = sizeof(TrayIconData::szTip) / sizeof(wchar_t);
  // A 70-character text keeps its first 64 characters, and no NUL follows because the array is
  // full.
  const std::size_t length = std::min(std::wcslen(text), kTipLength);
  std::fill(std::begin(data.szTip), std::end(data.szTip), L' ');
  std::copy_n(text, length, data.szTip);
  if (length < kTipLength) data.szTip[length] = L'\0';
}

NotifyIconCallForm ToCallForm(const TrayIconData& data) {
  NotifyIconCallForm form{data.cbSize,           data.hWnd,  data.uID, data.uFlags,
                          data.uCallbackMessage, data.hIcon, {}};
  // Each character on its own, so that the 64 characters stay 64 bytes.
  for (std::size_t i = 0; i < std::size(data.szTip); ++i) {
    // A character that the code page cannot fit in one byte returns something other than 1, which
    // raises the error.
    if (WideCharToMultiByte(CP_ACP, 0, &data.szTip[i], 1, &form.szTip[i], 1, nullptr, nullptr) != 1)
      RaiseLastError("convert the tray icon record");
  }
  return form;
}

void FromCallForm(const NotifyIconCallForm& form, TrayIconData& data) {
  data.cbSize = form.cbSize;
  data.hWnd = form.hWnd;
  data.uID = form.uID;
  data.uFlags = form.uFlags;
  data.uCallbackMessage = form.uCallbackMessage;
  data.hIcon = form.hIcon;
  for (std::size_t i = 0; i < std::size(form.szTip); ++i) {
    if (MultiByteToWideChar(CP_ACP, 0, &form.szTip[i], 1, &data.szTip[i], 1) != 1)
      RaiseLastError("convert the tray icon record");
  }
}
