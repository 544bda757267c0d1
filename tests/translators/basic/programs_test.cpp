// Basic programs compiled with `workbench basic` and run on the simulated
// board with `workbench run`. Each program prints its results as lines
// starting with "#" (failed checks print "#FEHLER ..."); those lines must
// equal the .OUT file beside it. Keys come from the .IN file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPrograms =
    fs::path(WB_SOURCE_DIR) / "tests/translators/basic/programs";
const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";

CommandOutput runCommand(const std::string& cmd) {
  return runCommandLine(cmd + " 2>&1");
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The result lines of a run: from the first "#" of each line on.
std::string resultLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, text;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash == std::string::npos) continue;
    line = line.substr(hash);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string fileText(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> programNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kPrograms))
    if (e.path().extension() == ".BAS") names.push_back(e.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

struct BasicProgram : ::testing::TestWithParam<std::string> {
  ScratchDir scratch{"wb_basic_run_"};
  const fs::path& dir = scratch.path;
};

}  // namespace

TEST_P(BasicProgram, RunsOnTheSimulatedBoard) {
  const std::string name = GetParam();
  ASSERT_TRUE(fs::exists(kWorkbench));
  // The whole folder, for the include files.
  for (const auto& e : fs::directory_iterator(kPrograms))
    fs::copy_file(e.path(), dir / e.path().filename());
  CommandOutput c =
      runCommand(kWorkbench + " basic " + quoted(dir / (name + ".BAS")));
  ASSERT_EQ(c.code, 0) << c.out;
  ASSERT_EQ(c.out.rfind("0 Fehler   Codedatei mit ", 0), 0u) << c.out;

  ASSERT_TRUE(fs::exists(fs::path(WB_BUILD_DIR) / "SYS6811L.DCD"));
  ASSERT_TRUE(fs::exists(fs::path(WB_BUILD_DIR) / "BOOTROM.DCD"));
  fs::path keys = kPrograms / (name + ".IN");
  std::string input = fs::exists(keys) ? quoted(keys) : "/dev/null";
  CommandOutput r = runCommand("timeout 120 " + kWorkbench + " run " +
                               quoted(dir / (name + ".DCD")) + " <" + input);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(resultLines(r.out), fileText(kPrograms / (name + ".OUT"))) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, BasicProgram,
                         ::testing::ValuesIn(programNames()),
                         [](const auto& info) { return info.param; });

TEST(BasicExample, DemoRunsOnTheSimulatedBoard) {
  ASSERT_TRUE(fs::exists(kWorkbench));
  ScratchDir scratch("wb_basic_demo_");
  const fs::path& dir = scratch.path;
  fs::copy_file(fs::path(WB_SOURCE_DIR) / "examples/BASDEMO.BAS",
                dir / "DEMO.BAS");
  CommandOutput c =
      runCommand(kWorkbench + " basic " + quoted(dir / "DEMO.BAS"));
  EXPECT_EQ(c.code, 0) << c.out;
  ASSERT_TRUE(fs::exists(fs::path(WB_BUILD_DIR) / "SYS6811L.DCD"));
  ASSERT_TRUE(fs::exists(fs::path(WB_BUILD_DIR) / "BOOTROM.DCD"));
  CommandOutput r = runCommand("printf x | timeout 120 " + kWorkbench +
                               " run " + quoted(dir / "DEMO.DCD"));
  EXPECT_EQ(r.code, 0) << r.out;
  for (const char* part :
       {"Hallo vom 68HC11!\n", "7 zum Quadrat: 49\n",
        "Basic auf der Platine hat 21 Zeichen, links: Basic\n",
        "Zweierpotenz: 128\n", "  Tier: Maus\n", "zwei\n",
        "Taste x hat den Code 120\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << r.out;
}
