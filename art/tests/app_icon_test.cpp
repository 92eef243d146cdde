// The icon file: its exact layout, the standard palette, and one red glyph
// on a transparent ground; and the resource statements written with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "resources/ResourceIds.h"
#include "test_files.h"

namespace {

// Reads the rendered icon for each test and checks the total size first; the offsets below hold
// only for a single 32 by 32 four-bit image.
class AppIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadBytes(RenderedDir() / "app.ico");
    ASSERT_EQ(bytes_.size(), 766u);
  }

  // A 6-byte header plus one 16-byte directory entry gives 22. Then come the 40-byte info header,
  // 16 palette colours of 4 bytes (64), and 32 rows of 16 colour bytes (512), followed by 32 mask
  // rows of 4 bytes (128), for 766 in all.
  static constexpr size_t kImage = 22, kPalette = kImage + 40, kColours = kPalette + 64,
                          kMask = kColours + 512;

  // Top-left origin, as seen.
  int ColourIndex(int x, int y) const {
    // Rows are stored bottom first, so shown row y is stored row 31 - y, and two pixels share a
    // byte with the left one in the high nibble. For example, (3, 0) reads the low nibble of byte
    // kColours + 31 * 16 + 1.
    const uint8_t pair = bytes_[kColours + (31 - y) * 16 + x / 2];
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
  }
  bool MaskBit(int x, int y) const {
    // One bit per pixel, leftmost in the top bit, in 4-byte rows. A set bit marks a transparent
    // pixel.
    return bytes_[kMask + (31 - y) * 4 + x / 8] & (0x80 >> (x % 8));
  }

  std::vector<uint8_t> bytes_;
};

struct Field {
  const char* name;
  size_t offset;
  int width;
  uint32_t expected;
};

// Width 1 reads a byte, 2 a little-endian word, and any other width four bytes.
uint32_t FieldValue(const std::vector<uint8_t>& bytes, const Field& field) {
  return field.width == 1   ? bytes.at(field.offset)
         : field.width == 2 ? U16At(bytes, field.offset)
                            : U32At(bytes, field.offset);
}

TEST_F(AppIcon, HeadersMatchTheIconFormat) {
  // The directory entry leaves planes and bit count at 0, while the info header gives 1 and 4.
  // biHeight is twice 32 because it counts colour and mask rows together. 744 is 40 + 64 + 512 +
  // 128, and biSizeImage 640 is 512 + 128.
  const Field fields[] = {
      {"reserved", 0, 2, 0},
      {"type", 2, 2, 1},
      {"count", 4, 2, 1},
      {"width", 6, 1, 32},
      {"height", 7, 1, 32},
      {"colour count", 8, 1, 16},
      {"entry reserved", 9, 1, 0},
      {"planes", 10, 2, 0},
      {"bit count", 12, 2, 0},
      {"bytes", 14, 4, 744},
      {"offset", 18, 4, 22},
      {"biSize", 22, 4, 40},
      {"biWidth", 26, 4, 32},
      {"biHeight", 30, 4, 64},
      {"biPlanes", 34, 2, 1},
      {"biBitCount", 36, 2, 4},
      {"biCompression", 38, 4, 0},
      {"biSizeImage", 42, 4, 640},
      {"biXPelsPerMeter", 46, 4, 0},
      {"biYPelsPerMeter", 50, 4, 0},
      {"biClrUsed", 54, 4, 0},
      {"biClrImportant", 58, 4, 0},
  };
  for (const Field& field : fields)
    EXPECT_EQ(FieldValue(bytes_, field), field.expected) << field.name;
}

TEST_F(AppIcon, PaletteIsTheStandardSixteenColours) {
  // Written as 0xRRGGBB; the file stores each colour as blue, green, red and a zero byte. Index 9
  // is pure red.
  const uint32_t standard[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  for (int i = 0; i < 16; ++i) {
    const size_t at = kPalette + i * 4;
    EXPECT_EQ(bytes_[at], standard[i] & 0xFF) << "blue of " << i;
    EXPECT_EQ(bytes_[at + 1], standard[i] >> 8 & 0xFF) << "green of " << i;
    EXPECT_EQ(bytes_[at + 2], standard[i] >> 16) << "red of " << i;
    EXPECT_EQ(bytes_[at + 3], 0) << "fourth byte of " << i;
  }
}

TEST_F(AppIcon, EveryPixelIsRedOrTransparent) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // A transparent pixel must still carry colour index 0, and an opaque one must be red.
      const int index = ColourIndex(x, y);
      if (MaskBit(x, y))
        EXPECT_EQ(index, 0) << "transparent pixel " << x << "," << y;
      else
        EXPECT_EQ(index, 9) << "opaque pixel " << x << "," << y;
    }
}

TEST_F(AppIcon, GlyphIsLargeAndSolid) {
  // The bounds start beyond the opposite edges, so an icon with no red fails every bound check
  // below.
  int red = 0, left = 32, right = -1, top = 32, bottom = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (ColourIndex(x, y) == 9) {
        ++red;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // Red must cover more than 204 and fewer than 716 of the 1024 pixels, a fifth and seven tenths
  // in integer arithmetic.
  EXPECT_GT(red, 32 * 32 / 5);
  EXPECT_LT(red, 32 * 32 * 7 / 10);
  // Drawn across the whole square.
  EXPECT_LE(left, 1);
  EXPECT_GE(right, 30);
  EXPECT_LE(top, 1);
  EXPECT_GE(bottom, 30);
}

// A raw-data resource as a resource compiler builds it from the script: each
// number a 16-bit little-endian word, or 32 bits with an L after it; names
// stand for the numbers ResourceIds.h gives them.
struct RawResource {
  uint32_t name;
  uint32_t type;
  std::vector<uint8_t> bytes;
};

// Resource names map to their ResourceIds.h numbers; anything else must parse whole as a number.
// Base 0 accepts decimal, 0x hex or leading-zero octal.
uint32_t NumberOf(const std::string& token) {
  const std::map<std::string, uint32_t> names = {
      {"IDI_APPLICATION_ICON", IDI_APPLICATION_ICON},
      {"IDI_APPLICATION_ICON_IMAGE", IDI_APPLICATION_ICON_IMAGE},
  };
  if (names.count(token)) return names.at(token);
  size_t used = 0;
  const unsigned long value = std::stoul(token, &used, 0);
  if (used != token.size()) throw std::invalid_argument("neither a number nor a name: " + token);
  return static_cast<uint32_t>(value);
}

std::vector<RawResource> ReadRawResources(const std::string& script) {
  std::vector<std::string> tokens;
  std::istringstream lines(script);
  // Everything from // to the end of a line is dropped and commas become spaces, so the script
  // becomes a flat token stream; statements are found afterwards.
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find("//"));
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream words(line);
    for (std::string token; words >> token;) tokens.push_back(token);
  }
  std::vector<RawResource> resources;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Each statement must begin NAME TYPE BEGIN. The inner loop leaves i on END, and the outer ++i
    // steps past it.
    if (i + 2 >= tokens.size() || tokens[i + 2] != "BEGIN")
      throw std::invalid_argument("a statement is NAME TYPE BEGIN ... END");
    RawResource resource{NumberOf(tokens[i]), NumberOf(tokens[i + 1]), {}};
    for (i += 3; i < tokens.size() && tokens[i] != "END"; ++i) {
      std::string token = tokens[i];
      // A trailing L marks a 32-bit value. For example, 744L gives E8 02 00 00, while 22 gives 16
      // 00.
      const bool isLong = token.back() == 'L';
      if (isLong) token.pop_back();
      const uint32_t value = NumberOf(token);
      if (!isLong && value > 0xFFFF) throw std::invalid_argument("a word too large: " + token);
      for (int byte = 0; byte < (isLong ? 4 : 2); ++byte)
        resource.bytes.push_back(value >> 8 * byte & 0xFF);
    }
    // Running out of tokens before END means the last statement was never closed.
    if (i == tokens.size()) throw std::invalid_argument("no END");
    resources.push_back(resource);
  }
  return resources;
}

class IconResource : public AppIcon {
 protected:
  void SetUp() override {
    AppIcon::SetUp();
    // Stops when the icon checks already failed, since the resource tests compare against those
    // bytes.
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> script = ReadBytes(RenderedDir() / "app-icon.rc");
    script_.assign(script.begin(), script.end());
    ASSERT_NO_THROW(resources_ = ReadRawResources(script_));
    // The image first: the group names it.
    ASSERT_EQ(resources_.size(), 2u);
  }

  std::string script_;
  std::vector<RawResource> resources_;
};

// Both resource compilers, MinGW's windres and MSVC's rc, read it.
TEST_F(IconResource, ScriptIsAsciiWithoutBackslashes) {
  for (size_t i = 0; i < script_.size(); ++i) {
    EXPECT_LT(static_cast<unsigned char>(script_[i]), 0x80) << "byte " << i;
    EXPECT_NE(script_[i], '\\') << "byte " << i;
  }
}

TEST_F(IconResource, ImageIsTheIconFilesImage) {
  // The image resource must be the icon file without its 22-byte header and directory entry.
  const RawResource& image = resources_[0];
  EXPECT_EQ(image.type, 3u) << "RT_ICON";
  EXPECT_EQ(image.name, 30001u);
  EXPECT_EQ(image.bytes, std::vector<uint8_t>(bytes_.begin() + kImage, bytes_.end()));
}

TEST_F(IconResource, GroupEntrySaysWhatTheIconSays) {
  const RawResource& group = resources_[1];
  EXPECT_EQ(group.type, 14u) << "RT_GROUP_ICON";
  EXPECT_EQ(group.name, 1u);
  ASSERT_EQ(group.bytes.size(), 20u);
  // The group entry repeats the directory entry but with real planes and bit count, and ends in a
  // 2-byte resource name instead of a file offset. That makes 6 header bytes plus 14 entry bytes,
  // 20 in all.
  const Field fields[] = {
      {"reserved", 0, 2, 0},        {"type", 2, 2, 1},
      {"count", 4, 2, 1},           {"width", 6, 1, 32},
      {"height", 7, 1, 32},         {"colour count", 8, 1, 16},
      {"entry reserved", 9, 1, 0},  {"planes", 10, 2, 1},
      {"bit count", 12, 2, 4},      {"bytes", 14, 4, 744},
      {"image name", 18, 2, 30001},
  };
  for (const Field& field : fields)
    EXPECT_EQ(FieldValue(group.bytes, field), field.expected) << field.name;
}

}  // namespace
