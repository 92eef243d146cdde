// The five layout tables as shipped: each of our own layouts types all of
// modern Bengali, InScript is the standard one, and no two are alike.
#include <gtest/gtest.h>

#include <glib.h>

#include <set>
#include <string>

#include "keyboard_geometry.h"
#include "layout_table.h"

namespace {

// Leaves out korvasi-inscript, which has its own test for the standard layout.
const char* const kOwnLayouts[] = {"korvasi-layout", "uni-meranthi", "dravik", "quorin"};
const char* const kAllLayouts[] = {"korvasi-layout", "korvasi-inscript", "uni-meranthi", "dravik",
                                   "quorin"};

LayoutTable Load(const std::string& name) {
  return ReadLayoutTable(std::string(KORVASI_LAYOUTS_DIR) + "/" + name + ".txt");
}

// Every code point a layout types, over all keys and all three places.
std::set<gunichar> TypedCodePoints(const LayoutTable& table) {
  std::set<gunichar> found;
  // Each cell's UTF-8 is walked one code point at a time, so a cluster such as ক্ষ contributes its
  // three code points separately.
  for (const auto& [id, keys] : table.keys)
    for (const std::string* cell : {&keys.plain, &keys.shifted, &keys.third})
      for (const char* p = cell->c_str(); *p; p = g_utf8_next_char(p))
        found.insert(g_utf8_get_char(p));
  return found;
}

struct RequiredGroup {
  const char* label;
  std::u32string characters;
};

// Matched one code point each, so a layout passes if it types the code point anywhere, alone or
// inside a longer cell.
const RequiredGroup kModernBengali[] = {
    {"independent vowels", U"অআইঈউঊঋএঐওঔ"},
    {"vowel signs", U"\u09BE\u09BF\u09C0\u09C1\u09C2\u09C3\u09C7\u09C8\u09CB\u09CC"},
    {"consonants", U"কখগঘঙচছজঝঞটঠডঢণতথদধনপফবভমযরলশষসহ\u09DC\u09DD\u09DF\u09CE"},
    {"signs", U"\u0982\u0983\u0981"},
    {"hasanta", U"\u09CD"},
    {"dari", U"\u0964"},
    {"digits", U"০১২৩৪৫৬৭৮৯"},
    {"joiners", U"\u200D\u200C"},
};

TEST(LayoutCoverage, OwnLayoutsTypeAllOfModernBengali) {
  for (const char* name : kOwnLayouts) {
    const std::set<gunichar> typed = TypedCodePoints(Load(name));
    for (const RequiredGroup& group : kModernBengali)
      for (char32_t c : group.characters)
        EXPECT_TRUE(typed.count(c)) << name << " lacks U+" << std::hex << std::uppercase
                                    << static_cast<unsigned>(c) << " (" << group.label << ")";
  }
}

TEST(LayoutCoverage, OwnLayoutsPutDigitsOnTheDigitRow) {
  const char* const digitKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (const char* name : kOwnLayouts) {
    const LayoutTable table = Load(name);
    for (int digit = 0; digit < 10; ++digit) {
      char utf8[6];
      // Bengali digits start at U+09E6, so digit d is 0x09E6 + d; g_unichar_to_utf8 returns the
      // number of bytes it wrote.
      const std::string bengaliDigit(utf8, g_unichar_to_utf8(0x09E6 + digit, utf8));
      EXPECT_EQ(table.At(digitKeys[digit]).plain, bengaliDigit)
          << name << " key " << digitKeys[digit];
    }
  }
}

TEST(LayoutCoverage, DravikHasTheTakaSignOnQ) { EXPECT_EQ(Load("dravik").At("q").plain, "\u09F3"); }

TEST(LayoutCoverage, InscriptLeavesItsStandardGapsEmpty) {
  const LayoutTable inscript = Load("korvasi-inscript");
  // The backslash and z keys carry nothing in any of the three places.
  EXPECT_TRUE(inscript.At("\\").Empty());
  EXPECT_TRUE(inscript.At("z").Empty());
  // v, b and n type a plain character but no shifted one.
  for (const char* id : {"v", "b", "n"}) {
    EXPECT_FALSE(inscript.At(id).plain.empty()) << id;
    EXPECT_TRUE(inscript.At(id).shifted.empty()) << id;
  }
  for (const auto& [id, keys] : inscript.keys) EXPECT_TRUE(keys.third.empty()) << id;
  EXPECT_EQ(inscript.At("`").shifted, "অ্যা");
  EXPECT_EQ(inscript.At("7").shifted, "ক্ষ");
  EXPECT_EQ(inscript.letterCase, LetterCase::Small);
}

TEST(LayoutCoverage, FiveTablesAllDiffer) {
  for (size_t i = 0; i < std::size(kAllLayouts); ++i)
    for (size_t j = i + 1; j < std::size(kAllLayouts); ++j) {
      // Both tables are reloaded for every pair, ten pairs for five tables.
      const LayoutTable a = Load(kAllLayouts[i]);
      const LayoutTable b = Load(kAllLayouts[j]);
      bool differ = false;
      // Only character keys are compared, in all three places; one differing cell is enough.
      for (const std::string& id : CharacterKeyIds()) {
        const KeyCharacters &x = a.At(id), &y = b.At(id);
        if (x.plain != y.plain || x.shifted != y.shifted || x.third != y.third) differ = true;
      }
      EXPECT_TRUE(differ) << kAllLayouts[i] << " and " << kAllLayouts[j]
                          << " assign the same characters";
    }
}

}  // namespace
