// The real workbench in an 80x25 tmux pane: E opens the Editor on a file,
// the keys typed there change the file on disk on F2, F10 with J leaves it
// as it was, and after an assembler error E opens on the error line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {
class EditorTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    program = std::string(WB_BUILD_DIR) + "/workbench";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
  }

  void start() { pane.start(dir, program); }
  void keys(const std::string& k) { pane.keys(k); }
  std::string screen() { return pane.screen(); }
  bool waitFor(const std::string& text) { return pane.waitFor(text); }
  std::string line(int n) { return pane.line(n); }
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string readFile(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // E with no file chosen: the Filer lists the text files, A takes the
  // first one.
  void editFirstFile() {
    keys("E");
    ASSERT_TRUE(waitFor("Welches Textfile editieren ?")) << screen();
    keys("a");
    ASSERT_TRUE(waitFor("DRAL-Editor:")) << screen();
  }

  TmuxSession pane{"editor-test"};
  ScratchDir scratch{"editor-tmux-", ScratchDir::ShortName{}};
  std::string program, dir = scratch.path.string();
};
}  // namespace

TEST_F(EditorTmux, TypingArrowsAndF2ChangeTheFile) {
  writeFile("DEMO.DTX", "first line\r\nsecond\r\n");
  start();
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  editFirstFile();
  EXPECT_EQ(line(2), "first line");
  keys("X Down Right Right Y End ä Up C-y");
  ASSERT_TRUE(waitFor("secYondä")) << screen();
  EXPECT_EQ(line(2), "secYondä");
  EXPECT_NE(line(1).find("   1    1"), std::string::npos) << line(1);
  keys("End Enter n e u Home - Tab BSpace");
  ASSERT_TRUE(waitFor("   8    2")) << screen();
  EXPECT_EQ(line(3), "-      neu");  // the tab reached column 9
  keys("F2");
  ASSERT_TRUE(waitFor("[Text : " + dir + "/DEMO.DTX]")) << screen();
  EXPECT_EQ(readFile("DEMO.DTX"), "secYond\x84\r\n-      neu\r\n");

  // F10 with J: the file stays as it was.
  keys("E");
  ASSERT_TRUE(waitFor("DRAL-Editor:")) << screen();
  keys("z z z Enter F10");
  ASSERT_TRUE(waitFor("Textfile wird nicht gespeichert ? (j/ )")) << screen();
  keys("j");
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  EXPECT_EQ(readFile("DEMO.DTX"), "secYond\x84\r\n-      neu\r\n");
}

TEST_F(EditorTmux, AfterAnAssemblerErrorTheEditorOpensOnTheErrorLine) {
  writeFile("ERR.DTX", " NOP\r\n NOP\r\n NOP\r\n BOGUS X\r\n NOP\r\n");
  start();
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  keys("A");
  ASSERT_TRUE(waitFor("Welches Textfile assemblieren ?")) << screen();
  keys("a");
  ASSERT_TRUE(waitFor("Fehler in Zeile : ")) << screen();
  std::string page = screen();
  int errorLine =
      std::atoi(page.c_str() + page.find("Fehler in Zeile : ") + 18);
  ASSERT_GE(errorLine, 2);
  keys("E");
  ASSERT_TRUE(waitFor("DRAL-Editor:")) << screen();
  char position[16];
  std::snprintf(position, sizeof position, "%4d%5d", 1, errorLine);
  EXPECT_NE(line(1).find(position), std::string::npos) << line(1);
  keys("C-q c C-q r C-k s");  // Ctrl keys reach the Editor through the terminal
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  // A second E opens at the start again.
  keys("E");
  ASSERT_TRUE(waitFor("DRAL-Editor:")) << screen();
  EXPECT_NE(line(1).find("   1    1"), std::string::npos) << line(1);
  keys("F10 J");
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  EXPECT_EQ(readFile("ERR.DTX"),
            " NOP\r\n NOP\r\n NOP\r\n BOGUS X\r\n NOP\r\n");
}
