// The program file as Windows sees it: its resources (icon, pictures,
// version information and nothing else) and what it imports.
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// Opened by name alone, so the library search must find the program file, for example beside the
// tests.
constexpr wchar_t kProgram[] = L"KorvasiLayoutViewer.exe";

// Reads the whole file. A file that cannot be opened gives an empty vector, which the size
// assertions then catch.
std::vector<unsigned char> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // As a data file and image resource, the file is mapped only for its resources: none of its
    // code runs and its imports are not loaded.
    module_ = LoadLibraryExW(kProgram, nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
  }
  void TearDown() override { FreeLibrary(module_); }

  // Returns a copy of one resource's bytes, or an empty vector when there is no resource with that
  // type, id and language. Language 0 is the neutral one.
  std::vector<unsigned char> Resource(LPCWSTR type, int id, WORD language) const {
    HRSRC found = FindResourceExW(module_, type, MAKEINTRESOURCEW(id), language);
    if (!found) return {};
    // The pointer refers into the mapped file, so the bytes are copied before TearDown frees the
    // module.
    auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module_, found)));
    return {data, data + SizeofResource(module_, found)};
  }

  HMODULE module_ = nullptr;
};

// Types and names arrive as pointers that hold either an integer id or a string. They are stored
// as numbers, so only integer ids compare meaningfully with the expected sets. Returning TRUE
// continues the enumeration.
BOOL CALLBACK CollectType(HMODULE, LPWSTR type, LONG_PTR types) {
  reinterpret_cast<std::set<ULONG_PTR>*>(types)->insert(reinterpret_cast<ULONG_PTR>(type));
  return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  reinterpret_cast<std::set<ULONG_PTR>*>(names)->insert(reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

// Collected as a set, so a resource present in two languages shows up as two entries.
BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages) {
  reinterpret_cast<std::set<WORD>*>(languages)->insert(language);
  return TRUE;
}

TEST_F(ProgramFile, HoldsIconPicturesAndVersionAndNothingElse) {
  std::set<ULONG_PTR> types;
  EnumResourceTypesW(module_, CollectType, reinterpret_cast<LONG_PTR>(&types));
  // RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION: no manifest (24), no
  // string table, dialog or menu.
  EXPECT_EQ(types, (std::set<ULONG_PTR>{3, 10, 14, 16}));

  // For each resource type, the exact set of integer names and the one language each name must
  // have.
  const struct {
    LPCWSTR type;
    std::set<ULONG_PTR> names;
    WORD language;
  } expected[] = {
      {RT_GROUP_ICON, {1}, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)},
      {RT_ICON, {30001}, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)},
      {RT_VERSION, {1}, 1033},
      // Five keyboard pictures and Form5's background; Form3's background is
      // its keyboard picture, stored once.
      {RT_RCDATA, {101, 102, 103, 104, 105, 106}, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)},
  };
  for (const auto& e : expected) {
    std::set<ULONG_PTR> names;
    EnumResourceNamesW(module_, e.type, CollectName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names, e.names) << "type " << reinterpret_cast<ULONG_PTR>(e.type);
    // Each name is an integer id turned back into the pointer form that the language enumeration
    // takes.
    for (ULONG_PTR name : names) {
      std::set<WORD> languages;
      EnumResourceLanguagesW(module_, e.type, reinterpret_cast<LPCWSTR>(name), CollectLanguage,
                             reinterpret_cast<LONG_PTR>(&languages));
      EXPECT_EQ(languages, std::set<WORD>{e.language}) << "resource " << name;
    }
  }
}

TEST_F(ProgramFile, TheIconGroupNamesIcon30001WhichIsTheIconFilesImage) {
  // An icon file of 766 bytes: a 6-byte header and one 16-byte entry (22 bytes) come before 744
  // bytes of image, which matches the size in the group below.
  const std::vector<unsigned char> ico = ReadFile("test-data/app.ico");
  ASSERT_EQ(ico.size(), 766u);
  const std::vector<unsigned char> image = Resource(RT_ICON, 30001, 0);
  // The icon resource holds only the image bytes, without the file's headers.
  EXPECT_EQ(image, std::vector<unsigned char>(ico.begin() + 22, ico.end()));

  // The group resource follows the icon file's header, but each entry ends in a 2-byte resource id
  // instead of a 4-byte file offset: 6 + 14 = 20 bytes here.
  const std::vector<unsigned char> group = Resource(RT_GROUP_ICON, 1, 0);
  const std::vector<unsigned char> expected = {
      0,    0,    1,  0, 1, 0,  // reserved, type icon, one entry
      32,   32,   16, 0,        // 32 x 32, 16 colours
      1,    0,    4,  0,        // 1 plane, 4 bits per pixel
      0xE8, 0x02, 0,  0,        // 744 bytes
      0x31, 0x75,               // icon 30001
  };
  EXPECT_EQ(group, expected);
}

// One node of a version resource: wLength, wValueLength, wType, key, value,
// children, each aligned to four bytes.
struct VersionNode {
  std::wstring key;
  // Points into the resource bytes being parsed and owns nothing, so a node is valid only while
  // those bytes are.
  const unsigned char* value;
  // Always in bytes, even for text values.
  std::size_t valueLength;
  std::vector<VersionNode> children;
};

// Parses one node and, recursively, its children. wLength covers the whole node including its
// children. wValueLength counts 16-bit characters when wType is 1 and bytes otherwise, hence the
// doubling at 516.
VersionNode ParseVersionNode(const unsigned char* start) {
  // A little-endian 16-bit field.
  auto word = [](const unsigned char* p) { return static_cast<std::size_t>(p[0] | p[1] << 8); };
  const std::size_t length = word(start);
  const std::size_t valueLength = word(start + 2);
  const bool text = word(start + 4) == 1;
  VersionNode node;
  const unsigned char* p = start + 6;
  // The key is UTF-16 ending in a zero character, which 512 then skips.
  while (word(p) != 0) {
    node.key += static_cast<wchar_t>(word(p));
    p += 2;
  }
  p += 2;
  // Rounds up to a multiple of four counted from the node's start. For the root, 6 header bytes
  // plus the 32-byte key "VS_VERSION_INFO" with its terminator make 38, which becomes 40.
  auto align = [start](const unsigned char* q) { return start + ((q - start + 3) & ~3); };
  p = align(p);
  node.value = p;
  node.valueLength = text ? valueLength * 2 : valueLength;
  p = align(p + node.valueLength);
  // The children fill the rest of the node. Each child's own wLength, aligned, leads to the next.
  while (p < start + length) {
    node.children.push_back(ParseVersionNode(p));
    p = align(p + word(p));
  }
  return node;
}

std::wstring TextValue(const VersionNode& node) {
  // Two bytes per wchar_t on Windows. The stored value includes its terminator, so it is cut at
  // the first zero.
  std::wstring text(reinterpret_cast<const wchar_t*>(node.value), node.valueLength / 2);
  return text.substr(0, text.find(L'\0'));
}

TEST_F(ProgramFile, VersionInformationNamesTheProduct) {
  // Language 1033 is US English, the language the first test requires of the version resource.
  const std::vector<unsigned char> data = Resource(RT_VERSION, 1, 1033);
  ASSERT_FALSE(data.empty());
  const VersionNode root = ParseVersionNode(data.data());
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  // The root's value must be exactly the fixed-size information structure.
  ASSERT_EQ(root.valueLength, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  // Copied out, because the value pointer need not be aligned for the structure.
  std::memcpy(&fixed, root.value, sizeof fixed);
  const struct {
    const char* field;
    DWORD actual;
    DWORD expected;
  } fields[] = {
      {"signature", fixed.dwSignature, 0xFEEF04BD},
      {"file version high", fixed.dwFileVersionMS, 0x00020000},
      {"file version low", fixed.dwFileVersionLS, 0},
      {"product version high", fixed.dwProductVersionMS, 0x00020000},
      {"product version low", fixed.dwProductVersionLS, 0},
      {"flags mask", fixed.dwFileFlagsMask, 0},
      {"flags", fixed.dwFileFlags, 0},
      {"operating system", fixed.dwFileOS, 4},
      {"file type", fixed.dwFileType, 1},
      {"subtype", fixed.dwFileSubtype, 0},
      {"date high", fixed.dwFileDateMS, 0},
      {"date low", fixed.dwFileDateLS, 0},
  };
  for (const auto& f : fields) EXPECT_EQ(f.actual, f.expected) << f.field;

  // StringFileInfo must come before VarFileInfo, since the two are checked by position.
  ASSERT_EQ(root.children.size(), 2u);
  const VersionNode& strings = root.children[0];
  EXPECT_EQ(strings.key, L"StringFileInfo");
  ASSERT_EQ(strings.children.size(), 1u);
  // The table key is the language 0409 followed by the code page 04B0, the same pair as the
  // translation checked at 585.
  EXPECT_EQ(strings.children[0].key, L"040904B0");
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"Comments", L"Korvasi Keyboard Layout Viewer"},
      {L"CompanyName", L"Korvasi"},
      {L"FileDescription", L"Korvasi Keyboard Layout Viewer"},
      {L"LegalCopyright", L"Copyright (C) 2026 Korvasi"},
      {L"LegalTrademarks", L"Copyright (C) 2026 Korvasi"},
      {L"ProductName", L"Korvasi Keyboard Layout Viewer"},
      {L"FileVersion", L"2.00"},
      {L"ProductVersion", L"2.00"},
      {L"InternalName", L"KorvasiLayoutViewer"},
      {L"OriginalFilename", L"KorvasiLayoutViewer.exe"},
  };
  // Kept in file order, so the comparison at 578 checks order as well as content.
  std::vector<std::pair<std::wstring, std::wstring>> actual;
  for (const VersionNode& s : strings.children[0].children)
    actual.emplace_back(s.key, TextValue(s));
  EXPECT_EQ(actual, expected);

  const VersionNode& variables = root.children[1];
  EXPECT_EQ(variables.key, L"VarFileInfo");
  ASSERT_EQ(variables.children.size(), 1u);
  EXPECT_EQ(variables.children[0].key, L"Translation");
  // Four bytes: one language word and one code page word, each little-endian.
  ASSERT_EQ(variables.children[0].valueLength, 4u);
  const unsigned char translation[] = {0x09, 0x04, 0xB0, 0x04};  // 0x0409, 1200
  EXPECT_EQ(std::memcmp(variables.children[0].value, translation, 4), 0);
}

// The import table of the program file, read from the file itself.
std::vector<std::pair<std::string, std::vector<std::string>>> Imports(
    const std::vector<unsigned char>& file) {
  // Reads an unaligned 32-bit little-endian value; memcpy avoids an unaligned access.
  auto at = [&](std::size_t offset) {
    std::uint32_t v;
    std::memcpy(&v, &file[offset], 4);
    return v;
  };
  // Offset 0x3C of the DOS header holds the file offset of the PE signature.
  const std::size_t pe = at(0x3C);
  // The 4-byte signature and the 20-byte COFF header come before the optional header.
  const std::size_t optional = pe + 24;
  // The optional header's size, at COFF offset 16, locates the section table that follows it.
  const std::size_t sections = optional + (file[pe + 20] | file[pe + 21] << 8);
  const int sectionCount = file[pe + 6] | file[pe + 7] << 8;
  // Section headers are 40 bytes, with the virtual size at 8, the virtual address at 12 and the
  // raw data offset at 20. The function maps an address to a file offset, or to 0 when no section
  // holds it.
  auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
    for (int i = 0; i < sectionCount; ++i) {
      const std::size_t s = sections + i * 40;
      const std::uint32_t start = at(s + 12), size = at(s + 8), raw = at(s + 20);
      if (rva >= start && rva < start + size) return raw + (rva - start);
    }
    return 0;
  };
  std::vector<std::pair<std::string, std::vector<std::string>>> imports;
  // In a 32-bit optional header, offset 104 holds the import directory's address. Each 20-byte
  // descriptor has its name at 12 and its address table at 16, and the list ends at a descriptor
  // whose name is 0.
  for (std::size_t d = fileOffset(at(optional + 104)); at(d + 12) != 0; d += 20) {
    std::pair<std::string, std::vector<std::string>> library{
        reinterpret_cast<const char*>(&file[fileOffset(at(d + 12))]), {}};
    // Uses the lookup table when there is one, otherwise the address table. Entries are 4 bytes; a
    // set top bit means an import by ordinal, which has no name and is skipped.
    for (std::size_t t = fileOffset(at(d) ? at(d) : at(d + 16)); at(t) != 0; t += 4) {
      if (!(at(t) & 0x80000000u))
        library.second.emplace_back(reinterpret_cast<const char*>(&file[fileOffset(at(t)) + 2]));
    }
    imports.push_back(library);
  }
  return imports;
}

TEST(ProgramImports, OnlySystemLibrariesAndNoneOfTheRoutinesCalledByName) {
  const std::vector<unsigned char> file = ReadFile("KorvasiLayoutViewer.exe");
  ASSERT_GT(file.size(), 1024u);
  const auto imports = Imports(file);
  ASSERT_FALSE(imports.empty());
  // Library names are compared with the exact case they have in the import table.
  const std::set<std::string> system = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "msvcrt.dll"};
  for (const auto& [library, entries] : imports) {
    EXPECT_TRUE(system.count(library)) << library << " is not a system library";
    for (const std::string& entry : entries) {
      // These three must be reached only through the run-time binding, so none may appear as a
      // named import.
      for (const char* byName : {"Shell_NotifyIconA", "SetWindowPos", "LoadKeyboardLayoutA"})
        EXPECT_NE(entry, byName) << library;
    }
  }
}

}  // namespace
