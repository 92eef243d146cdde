/*
 * Reads a layout table: blank and '#' lines are skipped, '@' lines set the space bar name or the
 * letter case, and every other line gives a key id and three cells, each decoded to UTF-8. Any
 * error is rethrown with the source name and line number. After the last line, every character key
 * must have a line and a space bar name must be set.
 */
#include "layout_table.h"

#include <glib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "keyboard_geometry.h"

namespace {

constexpr std::string_view kNone = "-";

// Returns at least one field; adjacent tabs give empty fields, so "a\t\tb" yields three.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Invisible characters (the joiners) and a lone hyphen, which would read as
// "none", are written as code points: "U+200D", or "U+0985 U+09CD" for several.
std::string DecodeCell(const std::string& cell) {
  if (cell == kNone) return "";
  // A cell not starting with "U+" is taken literally but must be valid UTF-8.
  if (cell.rfind("U+", 0) != 0) {
    if (!g_utf8_validate(cell.data(), static_cast<gssize>(cell.size()), nullptr))
      throw std::invalid_argument("not UTF-8");
    return cell;
  }
  std::string text;
  std::istringstream tokens(cell);
  std::string token;
  while (tokens >> token) {
    // Each token needs "U+" and at least four hex digits; "U+200D" is the shortest accepted.
    if (token.size() < 6 || token.rfind("U+", 0) != 0)
      throw std::invalid_argument("bad code point \"" + token + "\"");
    char* end = nullptr;
    const unsigned long value = std::strtoul(token.c_str() + 2, &end, 16);
    // strtoul must consume the whole token and the value must be a valid Unicode scalar, so
    // "U+12G4" or a surrogate is refused.
    if (*end != '\0' || !g_unichar_validate(static_cast<gunichar>(value)))
      throw std::invalid_argument("bad code point \"" + token + "\"");
    char utf8[6];
    text.append(utf8, g_unichar_to_utf8(static_cast<gunichar>(value), utf8));
  }
  return text;
}

void ReadHeader(LayoutTable& table, const std::vector<std::string>& fields) {
  if (fields.size() != 2) throw std::invalid_argument("a header line is \"@name<TAB>value\"");
  if (fields[0] == "@space-bar") {
    table.spaceBarName = fields[1];
  } else if (fields[0] == "@letters") {
    if (fields[1] == "capitals")
      table.letterCase = LetterCase::Capitals;
    else if (fields[1] == "small")
      table.letterCase = LetterCase::Small;
    else
      throw std::invalid_argument("@letters is \"capitals\" or \"small\"");
  } else {
    throw std::invalid_argument("unknown header \"" + fields[0] + "\"");
  }
}

void ReadKey(LayoutTable& table, const std::vector<std::string>& fields) {
  if (fields.size() != 4) throw std::invalid_argument("a key line has four tab-separated fields");
  const std::string& id = fields[0];
  bool known = false;
  // The id must name a character key; a second line for the same key is refused rather than
  // replacing the first.
  for (const std::string& keyId : CharacterKeyIds()) known = known || keyId == id;
  if (!known) throw std::invalid_argument("unknown key \"" + id + "\"");
  if (table.keys.count(id)) throw std::invalid_argument("key \"" + id + "\" given twice");
  table.keys[id] = {DecodeCell(fields[1]), DecodeCell(fields[2]), DecodeCell(fields[3])};
}

}  // namespace

const KeyCharacters& LayoutTable::At(std::string_view keyId) const {
  const auto found = keys.find(keyId);
  if (found == keys.end())
    throw std::out_of_range("layout has no key \"" + std::string(keyId) + "\"");
  return found->second;
}

LayoutTable ParseLayoutTable(std::istream& in, const std::string& sourceName) {
  LayoutTable table;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Strips a trailing carriage return, so CRLF files read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    try {
      const auto fields = SplitTabs(line);
      if (line[0] == '@')
        ReadHeader(table, fields);
      else
        ReadKey(table, fields);
    } catch (const std::exception& e) {
      throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + e.what());
    }
  }
  // Checked only after every line, since keys may come in any order.
  for (const std::string& id : CharacterKeyIds())
    if (!table.keys.count(id))
      throw std::runtime_error(sourceName + ": no line for key \"" + id + "\"");
  if (table.spaceBarName.empty()) throw std::runtime_error(sourceName + ": no @space-bar name");
  return table;
}

LayoutTable ReadLayoutTable(const std::filesystem::path& file) {
  // Binary mode leaves carriage returns in place; the parser strips them itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return ParseLayoutTable(in, file.string());
}
