// The examples a new user starts from, through the real program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/command_output.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

CommandOutput runProgram(const std::string& cmd) {
  return runCommandLine(cmd + " </dev/null 2>&1");
}

struct ExampleCopy {
  // Short: the main page shows the names whole.
  ScratchDir scratch{"wb_examples_", ScratchDir::ShortName{}};
  fs::path dir = scratch.path;
  ExampleCopy() {
    fs::copy(fs::path(WB_SOURCE_DIR) / "examples", dir,
             fs::copy_options::recursive);
  }
};

const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";

}  // namespace

// The sources that come with the workbench are texts a user may open in
// the Editor: a line longer than 79 characters would be split there, and
// the pieces saved as two lines.
TEST(Examples, EveryShippedSourceLineFitsTheEditor) {
  const fs::path src(WB_SOURCE_DIR);
  for (const char* folder : {"examples", "firmware"}) {
    for (const auto& e : fs::directory_iterator(src / folder)) {
      std::string ext = e.path().extension().string();
      for (char& ch : ext) ch = static_cast<char>(std::toupper(ch));
      if (ext != ".ASM" && ext != ".PAS" && ext != ".BAS" && ext != ".DTX")
        continue;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(line.size(), 79u) << e.path().string() << ":" << n;
      }
    }
  }
}

TEST(Examples, HalloAssemblesAndRunsOnTheSimulatedBoard) {
  ExampleCopy ex;
  CommandOutput a =
      runProgram(kWorkbench + " asm " + (ex.dir / "HALLO.ASM").string());
  EXPECT_EQ(a.code, 0) << a.out;
  EXPECT_THAT(a.out, HasSubstr("0 Fehler"));
  ASSERT_TRUE(fs::exists(ex.dir / "HALLO.DCD"));

  ASSERT_TRUE(fs::exists(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD"));
  CommandOutput r =
      runProgram(kWorkbench + " run " + (ex.dir / "HALLO.DCD").string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Hallo, Welt!"));
}

// As examples/README.md tells a new user: in the folder of the examples,
// A, P and B each list their own sources, the example is chosen by its
// letter, and it translates with no error into a code file of its own.
TEST(Examples, EachTranslatorChoosesItsExampleByItsLetterInTheFiler) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* key;
    const char* question;
    const char* source;
    const char* code;
  };
  const Case cases[] = {
      {"A", "Welches Textfile assemblieren ?", "HALLO.ASM", "HALLO.DCD"},
      {"P", "Welches Pascal-Textfile compilieren ?", "PASDEMO.PAS",
       "PASDEMO.DCD"},
      {"B",
       "Welches Basic-Textfile \xC3\xBC"
       "bersetzen ?",
       "BASDEMO.BAS", "BASDEMO.DCD"},
  };
  ExampleCopy ex;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TmuxSession pane("examples-test");
    pane.start(ex.dir.string(), kWorkbench);
    ASSERT_TRUE(pane.waitFor("DRAL-light:")) << pane.screen();
    pane.keys(c.key);
    ASSERT_TRUE(pane.waitFor(c.question)) << pane.screen();
    // The only file of the list: the example, with letter A.
    EXPECT_TRUE(pane.waitFor(std::string("<A>    ") + c.source))
        << pane.screen();
    EXPECT_EQ(pane.screen().find("<B>"), std::string::npos) << pane.screen();
    pane.keys("a");
    ASSERT_TRUE(pane.waitFor(std::string("[Code : ") + ex.dir.string() + "/" +
                             c.code + "]"))
        << pane.screen();
    std::string screen = pane.screen();
    EXPECT_THAT(screen, HasSubstr("\xE2\x94\x82 0 Fehler")) << screen;
    EXPECT_TRUE(fs::exists(ex.dir / c.code));
  }
}
