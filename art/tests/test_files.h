// What the output tests share: where the tool wrote its files, and a plain
// reader for them, written apart from the tool's own encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

std::filesystem::path RenderedDir();   // the tool's fresh output
std::filesystem::path ResourcesDir();  // the committed copy
std::filesystem::path ScratchDir();    // a fresh directory for the tests' own runs

// Runs the tool into `outputDir`; returns its exit status and what it printed.
struct ToolRun {
  int status;
  std::string printed;
};
ToolRun RunTool(const std::filesystem::path& outputDir);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset);

// A bitmap file as the viewer sees it: pixel(x, y) counts from the top-left.
struct Bitmap {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0, bitsPerPixel = 0;
  uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
};
Bitmap ReadBitmap(const std::filesystem::path& file);

// The five keyboard pictures, one per layout, in menu order.
struct KeyboardPicture {
  const char* file;
  const char* layout;
};
extern const KeyboardPicture kKeyboardPictures[5];

bool IsRed(uint32_t rgb);
bool IsNearlyWhite(uint32_t rgb);
