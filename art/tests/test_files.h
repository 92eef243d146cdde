// What the output tests share: where the tool wrote its files, and the
// pictures read back with the program's own reader, not the tool's encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/BitmapFile.h"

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

// A picture file read whole and seen as the program sees it: BitmapFile
// checks it as the program does before drawing it. The reader points into the
// bytes, which a move keeps in place and a copy would not.
class StoredPicture {
 public:
  explicit StoredPicture(const std::filesystem::path& file);
  StoredPicture(StoredPicture&&) = default;
  StoredPicture(const StoredPicture&) = delete;
  StoredPicture& operator=(const StoredPicture&) = delete;

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // 0xRRGGBB at (x, y) from the top-left; throws std::out_of_range outside
  // the picture, where the reader does not look.
  uint32_t Rgb(int x, int y) const;

 private:
  std::vector<uint8_t> bytes_;
  BitmapFile bitmap_;
};

// The five keyboard pictures, one per layout, in menu order.
struct KeyboardPicture {
  const char* file;
  const char* layout;
};
extern const KeyboardPicture kKeyboardPictures[5];

bool IsRed(uint32_t rgb);
bool IsNearlyWhite(uint32_t rgb);
