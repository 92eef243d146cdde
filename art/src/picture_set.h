// Every file the program needs: which layout each picture shows, and how it is stored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "image.h"

struct PictureFile {
  const char* fileName;
  const char* layout;  // table file stem in the layouts directory
  int bitsPerPixel;
  int pixelsPerMetre;
  const char* qKeyPlainInstead;  // another lower character for the Q key, or nullptr
};

const std::vector<PictureFile>& PictureFiles();
inline constexpr const char* kIconFileName = "app.ico";
// The icon's resource statements, which the program's resource script includes.
inline constexpr const char* kIconResourceFileName = "app-icon.rc";

// A variant picture may change the Q key's lower character and nothing else;
// throws std::runtime_error naming `fileName` if it changes more, or nothing.
void CheckOnlyQKeyDiffers(const Image& base, const Image& variant, const std::string& fileName);

// Writes every picture, the icon and its resource statements. Throws std::runtime_error on any fault,
// including a picture that differs from its base picture outside the Q key's square.
void WriteAllArt(const std::filesystem::path& layoutsDir, const std::filesystem::path& outputDir);
