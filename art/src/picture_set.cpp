/*
 * Turns the table of picture files into written files. Each layout table is read once and cached,
 * and each picture is rendered from a copy of it and encoded as a bitmap. The icon and its
 * resource script are written last. A variant entry replaces the Q key's plain character in its
 * copy, and it must come after the entry that shows the same layout unchanged, whose image is kept
 * to compare against. Any read, render, check or write fault throws out of WriteAllArt.
 */
#include "picture_set.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "app_icon.h"
#include "bitmap_file.h"
#include "keyboard_geometry.h"
#include "keyboard_picture.h"
#include "layout_table.h"

namespace {

// Order matters: the background entry with a Q character must follow keyboard-dravik.bmp, whose
// picture it is checked against.
const std::vector<PictureFile> kPictureFiles = {
    {"keyboard-korvasi-layout.bmp", "korvasi-layout", 32, 2834, nullptr},
    // Also the background of its window: one file serves both.
    {"keyboard-korvasi-inscript.bmp", "korvasi-inscript", 24, 2834, nullptr},
    {"keyboard-uni-meranthi.bmp", "uni-meranthi", 24, 2834, nullptr},
    {"keyboard-dravik.bmp", "dravik", 24, 2835, nullptr},
    {"keyboard-quorin.bmp", "quorin", 24, 2835, nullptr},
    // The background hidden under Dravik's picture shows a vowel sign on Q.
    {"background-dravik.bmp", "dravik", 24, 2835, "\u09CC"},
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // trunc overwrites any existing file. A failed open or write leaves the stream failed, which the
  // check after close catches.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

const std::vector<PictureFile>& PictureFiles() { return kPictureFiles; }

void CheckOnlyQKeyDiffers(const Image& base, const Image& variant, const std::string& fileName) {
  const Rect& square = kQKeyLowerCharacterSquare;
  bool differs = false;
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x) {
      // Every pixel is scanned, not just the square, so a change anywhere else is reported with
      // its coordinates.
      if (base.At(x, y) == variant.At(x, y)) continue;
      if (!square.Contains(x, y))
        throw std::runtime_error(fileName + ": pixel (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") outside the Q key's square changed");
      differs = true;
    }
  if (!differs) throw std::runtime_error(fileName + ": the Q key's character did not change");
}

void WriteAllArt(const std::filesystem::path& layoutsDir, const std::filesystem::path& outputDir) {
  std::map<std::string, LayoutTable> layouts;
  std::map<std::string, Image> basePictures;
  for (const PictureFile& file : kPictureFiles) {
    if (!layouts.count(file.layout))
      layouts.emplace(file.layout,
                      ReadLayoutTable(layoutsDir / (std::string(file.layout) + ".txt")));
    // Copied rather than referenced, so the Q override does not leak into the cached table used by
    // later entries.
    LayoutTable layout = layouts.at(file.layout);
    if (file.qKeyPlainInstead) layout.keys.at("q").plain = file.qKeyPlainInstead;

    Image picture = RenderKeyboardPicture(layout);
    if (file.qKeyPlainInstead) {
      // A variant needs its layout's unvaried picture to have been rendered earlier in the table.
      if (!basePictures.count(file.layout))
        throw std::logic_error(std::string(file.fileName) + " must follow the picture it varies");
      CheckOnlyQKeyDiffers(basePictures.at(file.layout), picture, file.fileName);
    } else {
      // emplace keeps the first unvaried picture if a layout appears again without a variant.
      basePictures.emplace(file.layout, picture);
    }
    WriteFile(outputDir / file.fileName,
              EncodeBitmap(picture, {file.bitsPerPixel, file.pixelsPerMetre}));
  }
  // The same encoded icon bytes are both written as the file and embedded in the resource script,
  // so the two cannot disagree.
  const std::vector<uint8_t> icon = EncodeIcon(RenderIconShape());
  WriteFile(outputDir / kIconFileName, icon);
  const std::string script = IconResourceScript(icon);
  WriteFile(outputDir / kIconResourceFileName, {script.begin(), script.end()});
}
