// The examples a new user starts from, through the real program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/command_output.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

CommandOutput runProgram(const std::string& cmd) {
  return runCommandLine(cmd + " </dev/null 2>&1");
}

struct ExampleCopy {
  fs::path dir =
      fs::temp_directory_path() / ("wb_examples_" + std::to_string(getpid()));
  ExampleCopy() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(WB_SOURCE_DIR) / "examples", dir,
             fs::copy_options::recursive);
  }
  ~ExampleCopy() { fs::remove_all(dir); }
};

const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";

}  // namespace

TEST(Examples, HalloAssemblesAndRunsOnTheSimulatedBoard) {
  ExampleCopy ex;
  CommandOutput a =
      runProgram(kWorkbench + " asm " + (ex.dir / "HALLO.ASM").string());
  EXPECT_EQ(a.code, 0) << a.out;
  EXPECT_THAT(a.out, HasSubstr("0 Fehler"));
  ASSERT_TRUE(fs::exists(ex.dir / "HALLO.DCD"));

  if (!fs::exists(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD"))
    GTEST_SKIP() << "no runtime system built yet";
  CommandOutput r =
      runProgram(kWorkbench + " run " + (ex.dir / "HALLO.DCD").string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Hallo, Welt!"));
}
