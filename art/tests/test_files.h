// What the output tests share: where the tool wrote its files, and a plain
// reader for them, written apart from the tool's own encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace arttest {

std::filesystem::path renderedDir();   // the tool's fresh output
std::filesystem::path resourcesDir();  // the committed copy
std::filesystem::path scratchDir();    // a fresh directory for the tests' own runs

// Runs the tool into `outputDir`; returns its exit status and what it printed.
struct ToolRun {
  int status;
  std::string printed;
};
ToolRun runTool(const std::filesystem::path& outputDir);

std::vector<uint8_t> readBytes(const std::filesystem::path& file);

uint16_t u16At(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset);

// A bitmap file as the viewer sees it: pixel(x, y) counts from the top-left.
struct Bitmap {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0, bitsPerPixel = 0;
  uint32_t pixel(int x, int y) const;  // 0xRRGGBB
};
Bitmap readBitmap(const std::filesystem::path& file);

// The five keyboard pictures, one per layout, in menu order.
struct KeyboardPicture {
  const char* file;
  const char* layout;
};
extern const KeyboardPicture kKeyboardPictures[5];

bool isRed(uint32_t rgb);
bool isNearlyWhite(uint32_t rgb);

}  // namespace arttest
