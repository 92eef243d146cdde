// Reading a layout table: cell syntax, headers, and the faults that must stop the tool.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "keyboard_geometry.h"
#include "layout_table.h"

namespace {

// A complete, valid table; `lines` replaces the line of a key (by id) or adds
// lines under the pseudo-ids "header" and "extra".
std::string TableText(const std::map<std::string, std::string>& lines) {
  // A comment line and two header lines come first, then one line per key in CharacterKeyIds
  // order, each filled with dashes unless replaced.
  std::string text = "# a comment\n";
  text += lines.count("header") ? lines.at("header") : "@space-bar\tনাম\n@letters\tcapitals\n";
  for (const std::string& id : CharacterKeyIds()) {
    if (lines.count(id))
      text += lines.at(id);
    else
      text += id + "\t-\t-\t-\n";
  }
  // Extra lines come after every key line, so a duplicated or unknown key is the last thing read.
  if (lines.count("extra")) text += lines.at("extra");
  return text;
}

LayoutTable Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseLayoutTable(in, "test.txt");
}

struct CellCase {
  const char* label;
  const char* line;  // line of the q key
  KeyCharacters expected;
};

TEST(LayoutTable, ReadsCellsAsCharactersOrCodePoints) {
  // Each case replaces only the q line, whose tab-separated cells are the plain, shifted and third
  // characters.
  const CellCase cases[] = {
      {"characters", "q\tক\tখ\tক্ষ\n", {"ক", "খ", "ক্ষ"}},
      {"dash is none", "q\tক\t-\t-\n", {"ক", "", ""}},
      {"one code point", "q\tU+200D\tU+200C\t-\n", {"\u200D", "\u200C", ""}},
      {"several code points", "q\tU+0985 U+09CD U+09AF U+09BE\t-\t-\n", {"অ্যা", "", ""}},
      {"a hyphen typed", "q\tU+002D\t-\t-\n", {"-", "", ""}},
      {"only a third character", "q\t-\t-\t৳\n", {"", "", "৳"}},
      {"windows line end", "q\tক\tখ\t-\r\n", {"ক", "খ", ""}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.label);
    const KeyCharacters got = Parse(TableText({{"q", c.line}})).At("q");
    EXPECT_EQ(got.plain, c.expected.plain);
    EXPECT_EQ(got.shifted, c.expected.shifted);
    EXPECT_EQ(got.third, c.expected.third);
  }
}

TEST(LayoutTable, ReadsHeaders) {
  const LayoutTable capitals = Parse(TableText({}));
  EXPECT_EQ(capitals.spaceBarName, "নাম");
  EXPECT_EQ(capitals.letterCase, LetterCase::Capitals);
  EXPECT_EQ(Parse(TableText({{"header", "@space-bar\tকোরিন\n@letters\tsmall\n"}})).letterCase,
            LetterCase::Small);
}

struct FaultCase {
  const char* label;
  std::map<std::string, std::string> lines;
  const char* messagePart;  // the message must name the place of the fault
};

TEST(LayoutTable, RejectsFaultyTables) {
  // Each messagePart names the file and line or the offending text; for example, the bad code
  // point is reported at test.txt:17, the q key's line.
  const FaultCase cases[] = {
      {"unknown key", {{"extra", "Q\t-\t-\t-\n"}}, "unknown key"},
      {"key twice", {{"extra", "q\tক\t-\t-\n"}}, "given twice"},
      {"three fields", {{"q", "q\tক\t-\n"}}, "test.txt:"},
      {"five fields", {{"q", "q\tক\t-\t-\t-\n"}}, "test.txt:"},
      {"missing key", {{"q", ""}}, "\"q\""},
      {"bad code point", {{"q", "q\tU+ZZZZ\t-\t-\n"}}, "test.txt:17: bad code point \"U+ZZZZ\""},
      {"surrogate code point", {{"q", "q\tU+D800\t-\t-\n"}}, "bad code point \"U+D800\""},
      {"not UTF-8", {{"q", "q\t\xff\t-\t-\n"}}, "UTF-8"},
      {"unknown header", {{"header", "@space-bar\tনাম\n@colour\tred\n"}}, "@colour"},
      {"bad letter case", {{"header", "@space-bar\tনাম\n@letters\tmixed\n"}}, "@letters"},
      {"no space-bar name", {{"header", "@letters\tsmall\n"}}, "@space-bar"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      Parse(TableText(c.lines));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // Only std::runtime_error is caught; any other exception escapes and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
}

}  // namespace
