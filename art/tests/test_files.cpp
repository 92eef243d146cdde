/*
 * Shared helpers for the output tests. RunTool runs the built tool through the shell and captures
 * what it prints in a file. ReadBytes loads whole files. StoredPicture keeps a picture's bytes and
 * reads its pixels through BitmapFile, with a bounds check in front. U16At and U32At read
 * little-endian integers from a byte buffer, and IsRed and IsNearlyWhite sort 0xRRGGBB colours for
 * the picture tests.
 */
#include "test_files.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Pairs each file with its layout name, which the readback test uses to find the matching table.
const KeyboardPicture kKeyboardPictures[5] = {
    {"keyboard-korvasi-layout.bmp", "korvasi-layout"},
    {"keyboard-korvasi-inscript.bmp", "korvasi-inscript"},
    {"keyboard-uni-meranthi.bmp", "uni-meranthi"},
    {"keyboard-dravik.bmp", "dravik"},
    {"keyboard-quorin.bmp", "quorin"},
};

std::filesystem::path ResourcesDir() { return KORVASI_RESOURCES_DIR; }

ToolRun RunTool(const std::filesystem::path& outputDir) {
  std::filesystem::create_directories(outputDir);
  // Output goes beside the output directory: /tmp/x/rendered gives /tmp/x/rendered.printed, which
  // keeps it out of the rendered files.
  const std::filesystem::path printedFile =
      outputDir.parent_path() / (outputDir.filename().string() + ".printed");
  // Each path is single-quoted so spaces survive the shell. Standard output and standard error
  // both go to one file.
  const std::string command = std::string("'") + KORVASI_ART_EXE + "' '" + KORVASI_LAYOUTS_DIR +
                              "' '" + outputDir.string() + "' >'" + printedFile.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  const std::vector<uint8_t> printed = ReadBytes(printedFile);
  // A tool killed by a signal gives status -1. ReadBytes throws if the shell never created the
  // printed file.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(printed.begin(), printed.end())};
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // Binary mode and istreambuf_iterator copy every byte unchanged, line endings included.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  // Little-endian: the bytes 0x34, 0x12 give 0x1234. at() throws std::out_of_range past the end.
  return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  // Low half first: the bytes 78 56 34 12 give 0x12345678.
  return U16At(bytes, offset) | static_cast<uint32_t>(U16At(bytes, offset + 2)) << 16;
}

StoredPicture::StoredPicture(const std::filesystem::path& file)
    : bytes_(ReadBytes(file)), bitmap_(bytes_.data(), bytes_.size()) {}

uint32_t StoredPicture::Rgb(int x, int y) const {
  // Checked here because the reader itself does not look outside the picture.
  if (x < 0 || x >= Width() || y < 0 || y >= Height())
    throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                            " outside the picture");
  return bitmap_.Rgb(x, y);
}

bool IsRed(uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  // Red on grey, edges included; grey and black never lean this far to red.
  return r >= 150 && r - g >= 60 && r - b >= 60;
}

bool IsNearlyWhite(uint32_t rgb) {
  // Every channel must be at least 245, so 0xF5F5F5 counts as white and 0xF4FFFF does not.
  return (rgb >> 16 & 0xFF) >= 245 && (rgb >> 8 & 0xFF) >= 245 && (rgb & 0xFF) >= 245;
}
