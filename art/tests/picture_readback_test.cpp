// Reading the pictures back against the tables: red stands where a key's
// table gives it characters, and nowhere on a key the table leaves empty.
#include <gtest/gtest.h>

#include "keyboard_geometry.h"
#include "layout_table.h"
#include "test_files.h"

namespace {

// Zones of a key, as offsets from its outer top-left corner.
struct Zone {
  const char* label;
  int left, top, right, bottom;  // half-open
};
const Zone kShiftedZone{"shifted character", 7, 3, 26, 17};
const Zone kPlainZone{"plain character", 7, 17, 26, 34};
const Zone kThirdZone{"third character", 27, 17, 40, 34};

bool IsJoiner(const std::string& typed) { return typed == "\u200D" || typed == "\u200C"; }

int RedIn(const StoredPicture& picture, const Key& key, const Zone& zone) {
  int red = 0;
  const int x0 = static_cast<int>(key.outer.left), y0 = static_cast<int>(key.outer.top);
  for (int y = y0 + zone.top; y < y0 + zone.bottom; ++y)
    for (int x = x0 + zone.left; x < std::min<int>(x0 + zone.right, key.outer.right); ++x)
      red += IsRed(picture.Rgb(x, y));
  return red;
}

int RedOnKey(const StoredPicture& picture, const Key& key) {
  return RedIn(
      picture, key,
      {"key", 0, 0, static_cast<int>(key.outer.Width()), static_cast<int>(key.outer.Height())});
}

TEST(PictureReadback, RedStandsWhereTheTableGivesCharacters) {
  for (const KeyboardPicture& picture : kKeyboardPictures) {
    const StoredPicture stored(RenderedDir() / picture.file);
    const LayoutTable table =
        ReadLayoutTable(std::string(KORVASI_LAYOUTS_DIR) + "/" + picture.layout + ".txt");
    for (const std::string& id : CharacterKeyIds()) {
      SCOPED_TRACE(std::string(picture.layout) + " key " + id);
      const Key& key = CharacterKey(id);
      const KeyCharacters& characters = table.At(id);
      if (characters.Empty()) {
        EXPECT_EQ(RedOnKey(stored, key), 0);
        continue;
      }
      const std::pair<const Zone*, bool> expectations[] = {
          {&kShiftedZone, !characters.shifted.empty()},
          {&kPlainZone, !characters.plain.empty()},
          {&kThirdZone, !characters.third.empty()},
      };
      for (const auto& [zone, filled] : expectations) {
        // A full stop is about four pixels.
        if (filled) EXPECT_GE(RedIn(stored, key, *zone), 3) << zone->label;
        // A joiner's name is wide enough to reach the third place.
        else if (zone != &kThirdZone || !IsJoiner(characters.plain))
          EXPECT_EQ(RedIn(stored, key, *zone), 0) << zone->label;
      }
    }
  }
}

TEST(PictureReadback, ModifierKeysCarryNoRed) {
  for (const KeyboardPicture& picture : kKeyboardPictures) {
    const StoredPicture stored(RenderedDir() / picture.file);
    for (const Key& key : KeyboardKeys())
      if (key.role != KeyRole::Character && key.role != KeyRole::Space)
        EXPECT_EQ(RedOnKey(stored, key), 0) << picture.file << " key at x " << key.outer.left;
  }
}

}  // namespace
