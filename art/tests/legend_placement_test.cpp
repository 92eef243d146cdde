// Where the legends land: every glyph stays on its key's face and clear of
// the others, for every key of every layout.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "character_legends.h"
#include "keyboard_geometry.h"
#include "keyboard_picture.h"
#include "layout_table.h"
#include "text_painter.h"

namespace {

// Load turns each name into a path under KORVASI_LAYOUTS_DIR with ".txt" appended, so every name
// here needs a matching table file there.
const char* const kLayouts[] = {"korvasi-layout", "korvasi-inscript", "uni-meranthi", "dravik",
                                "quorin"};

// Gives each test a TextPainter bound to a cairo context that draws on an RGB24 surface of the
// picture's size, so legends are measured on a real drawing target.
class LegendPlacement : public ::testing::Test {
 protected:
  // Members are built in declaration order: the surface, then the context on it, then the painter
  // using that context. Reordering the fields would hand cairo_create or TextPainter a member not
  // yet built.
  LegendPlacement()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight),
                 cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), cairo_destroy),
        text_(cr_.get()) {}

  static LayoutTable Load(const std::string& name) {
    return ReadLayoutTable(std::string(KORVASI_LAYOUTS_DIR) + "/" + name + ".txt");
  }

  // The unique_ptrs are destroyed in reverse order, so the context is destroyed before the surface
  // it draws on.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
  TextPainter text_;
};

// Edges count as inside: an inkRight equal to face.right still passes.
bool InsideFace(const PlacedText& t, const Rect& face) {
  return t.inkLeft >= face.left && t.inkRight <= face.right && t.inkTop >= face.top &&
         t.inkBottom <= face.bottom;
}

// Glyphs closer than this run together at 1:1.
constexpr double kClearance = 1.5;

// Overlap test on ink boxes grown by kClearance. With a.inkRight = 10, b.inkLeft = 11 gives 11 <
// 11.5, which is too close if the rows also overlap. With b.inkLeft = 12 the pair passes.
bool TooClose(const PlacedText& a, const PlacedText& b) {
  return a.inkLeft < b.inkRight + kClearance && b.inkLeft < a.inkRight + kClearance &&
         a.inkTop < b.inkBottom + kClearance && b.inkTop < a.inkBottom + kClearance;
}

TEST_F(LegendPlacement, GlyphsStayOnTheFaceAndClearOfEachOther) {
  for (const char* name : kLayouts) {
    const LayoutTable layout = Load(name);
    for (const std::string& id : CharacterKeyIds()) {
      SCOPED_TRACE(std::string(name) + " key " + id);
      const Key& key = CharacterKey(id);
      const std::vector<PlacedText> placed =
          PlaceCharacterLegends(text_, key, layout.At(id), layout.letterCase);
      // An empty result would let the checks below pass vacuously. ASSERT returns from the whole
      // test, so the remaining keys and layouts go unchecked after such a failure.
      ASSERT_FALSE(placed.empty());
      for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(InsideFace(placed[i], key.face))
            << "\"" << placed[i].text << "\" leaves the face";
        // Each unordered pair is compared once, since j starts past i.
        for (size_t j = i + 1; j < placed.size(); ++j)
          EXPECT_FALSE(TooClose(placed[i], placed[j]))
              << "\"" << placed[i].text << "\" runs into \"" << placed[j].text << "\"";
      }
    }
  }
}

TEST_F(LegendPlacement, SpaceBarNameIsCentredOnTheSpaceBar) {
  // The space bar's face does not depend on the layout, so it is looked up once.
  const Rect& face = KeyWithRole(KeyRole::Space).face;
  for (const char* name : kLayouts) {
    SCOPED_TRACE(name);
    const PlacedText placed = PlaceSpaceBarName(text_, Load(name).spaceBarName);
    EXPECT_TRUE(InsideFace(placed, face));
    const double leftRoom = placed.inkLeft - face.left, rightRoom = face.right - placed.inkRight;
    // Face 100..300 with ink 150..248 gives rooms 50 and 52, which fails at a tolerance of 1.0.
    EXPECT_NEAR(leftRoom, rightRoom, 1.0);
    EXPECT_GT(placed.inkRight - placed.inkLeft, 40) << "the name should be large";
  }
}

TEST_F(LegendPlacement, QKeyLowerCharacterLandsInItsSquare) {
  const Key& q = CharacterKey("q");
  // Each character is given alone as the plain entry, with the shifted and third entries empty.
  // The checks below take the last placed text as the lower character.
  for (const char* character : {"\u09F3", "\u09CC", "\u0995"}) {
    SCOPED_TRACE(character);
    const std::vector<PlacedText> placed =
        PlaceCharacterLegends(text_, q, {character, "", ""}, LetterCase::Capitals);
    // Unlike Zone in the readback test, these bounds are inclusive: ink may touch every edge.
    const Rect& square = kQKeyLowerCharacterSquare;
    const PlacedText& lower = placed.back();
    EXPECT_GE(lower.inkLeft, square.left);
    EXPECT_LE(lower.inkRight, square.right);
    EXPECT_GE(lower.inkTop, square.top);
    EXPECT_LE(lower.inkBottom, square.bottom);
  }
}

}  // namespace
