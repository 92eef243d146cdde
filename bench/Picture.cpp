/*
 * Loads an expected picture from a bitmap file into top-down 0x00RRGGBB pixels and reads the
 * screen into a 32-bit top-down DIB section through a memory DC. CountMismatches compares the two
 * over w x h pixels, reading that many from both, so the picture and the reader's buffer must each
 * be at least that large.
 */
#include "Picture.h"

#include <cstring>

namespace {

std::uint32_t U32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint16_t U16(const unsigned char* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A file of 1 << 26 bytes (64 MiB) or more, or a short read, gives an empty vector, which Load
// refuses.
std::vector<unsigned char> ReadWholeFile(const std::wstring& path) {
  std::vector<unsigned char> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  DWORD read = 0;
  if (GetFileSizeEx(file, &size) && size.QuadPart < (1 << 26)) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size())
      bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

bool ExpectedPicture::Load(const std::wstring& path) {
  const std::vector<unsigned char> file = ReadWholeFile(path);
  // 54 bytes are the 14-byte file header plus the 40-byte BITMAPINFOHEADER. In the standard
  // layout, offset 10 holds where the pixels start, 18 and 22 width and height, 28 bits per pixel
  // and 30 compression.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
  const std::uint32_t offset = U32(&file[10]);
  const int width = static_cast<int>(U32(&file[18]));
  const int height = static_cast<int>(U32(&file[22]));
  const int bits = U16(&file[28]);
  if (U32(&file[30]) != BI_RGB || (bits != 24 && bits != 32) || width <= 0 || height <= 0)
    return false;
  const std::size_t bytesPerPixel = bits / 8;
  // Rows are padded to 4 bytes. For example, a 3-pixel 24-bit row takes (72 + 31) / 32 * 4 = 12
  // bytes, not 9.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  if (offset + stride * height > file.size()) return false;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // A positive height stores the last row first, so picture row y is file row height - 1 - y.
    const unsigned char* row = &file[offset + stride * (height - 1 - y)];  // bottom-up
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      // Stored bytes are blue, green, red; a 32-bit pixel's fourth byte is skipped.
      pixels_[static_cast<std::size_t>(y) * width + x] = p[0] | (p[1] << 8) | (p[2] << 16);
    }
  }
  return true;
}

ScreenReader::ScreenReader(int width, int height)
    : width_(width), screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // bits_ points into the DIB section, so At reads what the last BitBlt copied with no further GDI
  // call.
  bits_ = static_cast<std::uint32_t*>(bits);
  old_ = SelectObject(memory_, bitmap_);
}

ScreenReader::~ScreenReader() {
  SelectObject(memory_, old_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  ReleaseDC(nullptr, screen_);
}

bool ScreenReader::Grab(int x, int y, int w, int h) {
  return BitBlt(memory_, 0, 0, w, h, screen_, x, y, SRCCOPY) != FALSE;
}

int CountMismatches(const ScreenReader& screen, const ExpectedPicture& picture, int w, int h) {
  int mismatches = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mismatches += screen.At(x, y) != picture.At(x, y);
  return mismatches;
}
