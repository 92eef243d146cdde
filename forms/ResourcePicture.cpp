#include "ResourcePicture.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Handles.h"
#include "RuntimeError.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;

std::uint32_t ReadU32(const unsigned char* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

ResourcePicture ResourcePicture::Find(HINSTANCE instance, int id) {
  const std::string operation = "load picture " + std::to_string(id);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) RaiseLastError(operation);
  const DWORD size = SizeofResource(instance, found);
  HGLOBAL loaded = LoadResource(instance, found);
  auto* file = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  if (!file) RaiseLastError(operation);

  if (size < kFileHeaderSize + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
    throw RuntimeError(operation + ": not a bitmap file");
  const std::uint32_t bitsOffset = ReadU32(file + 10);
  auto* info = reinterpret_cast<const BITMAPINFO*>(file + kFileHeaderSize);
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const std::uint32_t stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
      header.biWidth <= 0 || header.biHeight <= 0 ||
      bitsOffset + std::uint64_t{stride} * header.biHeight > size)
    throw RuntimeError(operation + ": not an uncompressed bitmap");
  return ResourcePicture(info, file + bitsOffset);
}

void ResourcePicture::Draw(HDC dc, int x, int y) const {
  SetDIBitsToDevice(dc, x, y, Width(), Height(), 0, 0, 0, Height(), bits_, info_, DIB_RGB_COLORS);
}

void PaintClientWithPicture(HWND window, const ResourcePicture& picture) {
  PaintScope paint(window);
  const HDC dc = paint.Get();
  RECT client;
  GetClientRect(window, &client);
  picture.Draw(dc, 0, 0);
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, 0, 0, picture.Width(), picture.Height());
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RestoreDC(dc, saved);
}
