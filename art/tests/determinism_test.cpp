// The committed pictures and icon are exactly what the tool draws, every time.
#include <gtest/gtest.h>

#include <set>

#include "test_files.h"

// The tool's first run; the silence test checks what it printed.
const ToolRun& FirstRun();

namespace {

std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

void ExpectSameFiles(const std::filesystem::path& expectedDir,
                     const std::filesystem::path& actualDir) {
  // Only the names in the actual directory are walked, so extra expected files pass here; the
  // exact set is checked in ToolIsSilentAndWritesEveryFile.
  for (const std::string& name : FileNames(actualDir)) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(expectedDir / name)) << "missing from " << expectedDir;
    const std::vector<uint8_t> expected = ReadBytes(expectedDir / name);
    const std::vector<uint8_t> actual = ReadBytes(actualDir / name);
    // Comparing sizes first keeps the byte loop inside both files, and the loop stops at the first
    // differing byte.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(expected[i], actual[i]) << "first difference at byte " << i;
  }
}

TEST(Determinism, ToolIsSilentAndWritesEveryFile) {
  EXPECT_EQ(FirstRun().printed, "");
  const std::set<std::string> expected = {
      "keyboard-korvasi-layout.bmp",
      "keyboard-korvasi-inscript.bmp",
      "keyboard-uni-meranthi.bmp",
      "keyboard-dravik.bmp",
      "keyboard-quorin.bmp",
      "background-dravik.bmp",
      "app.ico",
      "app-icon.rc",
  };
  EXPECT_EQ(FileNames(RenderedDir()), expected);
}

TEST(Determinism, CommittedFilesAreTheToolsOutput) {
  ExpectSameFiles(ResourcesDir(), RenderedDir());
}

TEST(Determinism, SecondRunGivesTheSameBytes) {
  // A second output directory, whose files must match the first run's byte for byte.
  const ToolRun second = RunTool(ScratchDir() / "second");
  ASSERT_EQ(second.status, 0) << second.printed;
  ExpectSameFiles(RenderedDir(), ScratchDir() / "second");
}

TEST(Determinism, FailsOnAMissingLayoutsDirectory) {
  // Runs through the shell with quoted paths and stderr discarded; only a nonzero exit status is
  // checked.
  const std::string command = std::string("'") + KORVASI_ART_EXE + "' /nonexistent '" +
                              (ScratchDir() / "never").string() + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
