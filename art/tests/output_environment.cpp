// Runs the tool once, into a fresh temporary directory, before any output test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "test_files.h"

namespace arttest {
namespace {

std::filesystem::path gScratch;
ToolRun gFirstRun{-1, ""};

class ToolOutput : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvasi-art-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    gScratch = pattern;
    gFirstRun = runTool(renderedDir());
    ASSERT_EQ(gFirstRun.status, 0) << gFirstRun.printed;
  }
  void TearDown() override { std::filesystem::remove_all(gScratch); }
};

}  // namespace

std::filesystem::path scratchDir() { return gScratch; }
std::filesystem::path renderedDir() { return gScratch / "rendered"; }
const ToolRun& firstRun() { return gFirstRun; }

}  // namespace arttest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new arttest::ToolOutput);
  return RUN_ALL_TESTS();
}
