// Reading the pictures back against the tables: red stands where a key's
// table gives it characters, and nowhere on a key the table leaves empty.
#include <gtest/gtest.h>

#include "keyboard_geometry.h"
#include "layout_table.h"
#include "test_files.h"

namespace arttest {
namespace {

using art::Key;

// Zones of a key, as offsets from its outer top-left corner.
struct Zone {
  const char* label;
  int left, top, right, bottom;  // half-open
};
const Zone kShiftedZone{"shifted character", 7, 3, 26, 17};
const Zone kPlainZone{"plain character", 7, 17, 26, 34};
const Zone kThirdZone{"third character", 27, 17, 40, 34};

bool isJoiner(const std::string& typed) { return typed == "\u200D" || typed == "\u200C"; }

int redIn(const Bitmap& bitmap, const Key& key, const Zone& zone) {
  int red = 0;
  const int x0 = static_cast<int>(key.outer.left), y0 = static_cast<int>(key.outer.top);
  for (int y = y0 + zone.top; y < y0 + zone.bottom; ++y)
    for (int x = x0 + zone.left; x < std::min<int>(x0 + zone.right, key.outer.right); ++x)
      red += isRed(bitmap.pixel(x, y));
  return red;
}

int redOnKey(const Bitmap& bitmap, const Key& key) {
  return redIn(
      bitmap, key,
      {"key", 0, 0, static_cast<int>(key.outer.width()), static_cast<int>(key.outer.height())});
}

TEST(PictureReadback, RedStandsWhereTheTableGivesCharacters) {
  for (const KeyboardPicture& picture : kKeyboardPictures) {
    const Bitmap bitmap = readBitmap(renderedDir() / picture.file);
    const art::LayoutTable table =
        art::readLayoutTable(std::string(KORVASI_LAYOUTS_DIR) + "/" + picture.layout + ".txt");
    for (const std::string& id : art::characterKeyIds()) {
      SCOPED_TRACE(std::string(picture.layout) + " key " + id);
      const Key& key = art::characterKey(id);
      const art::KeyCharacters& characters = table.at(id);
      if (characters.empty()) {
        EXPECT_EQ(redOnKey(bitmap, key), 0);
        continue;
      }
      const std::pair<const Zone*, bool> expectations[] = {
          {&kShiftedZone, !characters.shifted.empty()},
          {&kPlainZone, !characters.plain.empty()},
          {&kThirdZone, !characters.third.empty()},
      };
      for (const auto& [zone, filled] : expectations) {
        // A full stop is about four pixels.
        if (filled) EXPECT_GE(redIn(bitmap, key, *zone), 3) << zone->label;
        // A joiner's name is wide enough to reach the third place.
        else if (zone != &kThirdZone || !isJoiner(characters.plain))
          EXPECT_EQ(redIn(bitmap, key, *zone), 0) << zone->label;
      }
    }
  }
}

TEST(PictureReadback, ModifierKeysCarryNoRed) {
  for (const KeyboardPicture& picture : kKeyboardPictures) {
    const Bitmap bitmap = readBitmap(renderedDir() / picture.file);
    for (const Key& key : art::keyboardKeys())
      if (key.role != art::KeyRole::Character && key.role != art::KeyRole::Space)
        EXPECT_EQ(redOnKey(bitmap, key), 0) << picture.file << " key at x " << key.outer.left;
  }
}

}  // namespace
}  // namespace arttest
