// Runs the tool once, into a fresh temporary directory, before any output test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "test_files.h"

namespace {

// Read by the tests through ScratchDir, RenderedDir and FirstRun. gtest runs the environment's
// SetUp, which fills these, before any test.
std::filesystem::path scratchPath;
// Status stays -1 until SetUp runs the tool. RunTool also reports -1 when the tool did not exit
// normally.
ToolRun firstToolRun{-1, ""};

class ToolOutput : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvasi-art-test-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so the buffer then holds the created
    // directory's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    scratchPath = pattern;
    firstToolRun = RunTool(RenderedDir());
    ASSERT_EQ(firstToolRun.status, 0) << firstToolRun.printed;
  }
  // Removes the tool's output together with anything the tests wrote under the scratch directory.
  void TearDown() override { std::filesystem::remove_all(scratchPath); }
};

}  // namespace

std::filesystem::path ScratchDir() { return scratchPath; }
std::filesystem::path RenderedDir() { return scratchPath / "rendered"; }
const ToolRun& FirstRun() { return firstToolRun; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ToolOutput);
  return RUN_ALL_TESTS();
}
