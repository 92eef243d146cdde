/*
 * Loads bitmap files kept as RCDATA resources and paints them straight from the locked resource
 * memory; Find validates through BitmapFile, and Draw and PaintClientWithPicture blit the result.
 */
#include "ResourcePicture.h"

#include <string>

#include "Handles.h"
#include "RuntimeError.h"

ResourcePicture ResourcePicture::Find(HMODULE module, int id) {
  const std::string operation = "load picture " + std::to_string(id);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (!found) RaiseLastError(operation);
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  // LockResource runs only when LoadResource returned a handle; either failing leaves file null
  // and raises with the thread's last error.
  auto* file = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  if (!file) RaiseLastError(operation);
  try {
    return ResourcePicture(BitmapFile(file, size));
  } catch (const BitmapFile::Invalid& invalid) {
    // A malformed bitmap carries no system error, so its reason is appended to the operation text,
    // which keeps the resource id in the message.
    throw RuntimeError(operation + ": " + invalid.what());
  }
}

void ResourcePicture::Draw(HDC dc, int x, int y) const {
  // Start scan 0 for Height() scan lines sends the whole bitmap in one call from source origin (0,
  // 0).
  SetDIBitsToDevice(dc, x, y, Width(), Height(), 0, 0, 0, Height(), bitmap_.Pixels(),
                    static_cast<const BITMAPINFO*>(bitmap_.Info()), DIB_RGB_COLORS);
}

void PaintClientWithPicture(HWND window, const ResourcePicture& picture) {
  PaintScope paint(window);
  const HDC dc = paint.Get();
  RECT client;
  GetClientRect(window, &client);
  picture.Draw(dc, 0, 0);
  const int saved = SaveDC(dc);
  // Cutting the picture's rectangle from the clip region makes the fill skip those pixels;
  // RestoreDC then brings the clip back.
  ExcludeClipRect(dc, 0, 0, picture.Width(), picture.Height());
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RestoreDC(dc, saved);
}
