// Menu key B in the real workbench, in an 80x25 tmux pane: the Filer
// offers the text files, the compiler's summary or error window stands in
// the message box afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

struct BasicMenuTmux : ::testing::Test {
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    program = std::string(WB_BUILD_DIR) + "/workbench";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
  }
  void compileFirstFile(const std::string& text) {
    std::ofstream(dir + "/PROG.DTX", std::ios::binary) << text;
    pane.start(dir, program);
    ASSERT_TRUE(pane.waitFor("DRAL-light:")) << pane.screen();
    pane.keys("B");
    ASSERT_TRUE(pane.waitFor("Welches Basic-Textfile")) << pane.screen();
    pane.keys("a");
  }
  TmuxSession pane{"basic-test"};
  ScratchDir scratch{"basic-tmux-", ScratchDir::ShortName{}};
  std::string program, dir = scratch.path.string();
};

}  // namespace

TEST_F(BasicMenuTmux, KeyBCompilesAndShowsTheSummary) {
  compileFirstFile("PRINT \"HALLO\"\r\n");
  ASSERT_TRUE(pane.waitFor("0 Fehler   Codedatei mit 49 Bytes erzeugt"))
      << pane.screen();
  EXPECT_TRUE(
      pane.waitFor("Monitor-Var: 48     Basic-Var: 20     freier Stack: 955"))
      << pane.screen();
  EXPECT_TRUE(std::filesystem::exists(dir + "/PROG.DCD"));
}

TEST_F(BasicMenuTmux, KeyBShowsTheErrorWindow) {
  compileFirstFile("A=1\r\nB=*2\r\n");
  ASSERT_TRUE(pane.waitFor("Fehler in Zeile : 2")) << pane.screen();
  EXPECT_TRUE(pane.waitFor("Zahl/Funktion erwartet")) << pane.screen();
  EXPECT_FALSE(std::filesystem::exists(dir + "/PROG.DCD"));
}
