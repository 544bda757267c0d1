// The real workbench under tmux on the simulated board with a program
// that runs: Esc leaves it whatever was typed before it, and a start-up
// that finds a standalone program busy on the line offers the reset,
// which Enter gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "image/code_image.h"
#include "platform/screen.h"
#include "support/board_files.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// The program and its board-side files in prog/, the code file alone in
// work/ (the current directory, where X's file prompt offers it as <A>).
struct RunningProgram {
  ScratchDir dir{"wb_running_"};
  TmuxSession t{"running"};

  explicit RunningProgram(const std::vector<uint8_t>& code) {
    fs::path prog = dir.path / "prog", work = dir.path / "work";
    fs::create_directories(prog);
    fs::create_directories(work);
    placeWorkbench(prog);
    CodeImage img;
    newImage(img);
    img.start = 0xA000;
    uint16_t loc = img.start;
    for (uint8_t b : code) emitByte(b, img, loc);
    ScreenGrid s;
    EXPECT_TRUE(writeCodeFile(img, (work / "P.DCD").string(), s));
    t.start(work.string(), (prog / "workbench").string());
  }
  // X, the code file, and the answer to the start question.
  bool start(const char* answer) {
    if (!t.waitFor("DRAL-light:")) return false;
    t.keys("X");
    if (!t.waitFor("Welches")) return false;
    t.keys("A");
    if (!t.waitFor("Programm im RAM starten?")) return false;
    t.keys(answer);
    return true;
  }
  // The main page after "Taste ..." shows the message.
  bool mainPageSays(const std::string& text) {
    if (!t.waitFor("Taste ...")) return false;
    t.keys("Space");
    return t.waitFor(text);
  }
  // The Monitor has started the board (its "?" stands under "Monitor");
  // Q leaves it and the workbench.
  void monitorRunsAndQuit() {
    ASSERT_TRUE(t.waitFor("?")) << t.screen();
    EXPECT_EQ(t.line(1), "Monitor");
    t.keys("Q Enter");
    ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
    t.keys("Q");
  }
};

TEST(RunningProgramTmux, EscAfterAnotherKeyLeavesAProgramThatLoops) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  RunningProgram p({0x20, 0xFE});  // BRA to itself
  ASSERT_TRUE(p.start("h")) << p.t.screen();
  p.t.keys("a");
  p.t.keys("Escape");
  ASSERT_TRUE(p.mainPageSays("Abbruch mit Esc")) << p.t.screen();
  EXPECT_NE(p.t.screen().find("Reset-Impuls an das simulierte Board"),
            std::string::npos)
      << p.t.screen();
  // The board was reset: the Monitor starts it at once.
  p.t.keys("M");
  p.monitorRunsAndQuit();
}

TEST(RunningProgramTmux, MonitorAfterAStandaloneWriterOffersTheReset) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // "x" for ever through entry 11, each time waiting for the echo.
  RunningProgram p({0x86, 0x78, 0x36, 0xBD, 0x80, 0x21, 0x20, 0xF8});
  ASSERT_TRUE(p.start("s")) << p.t.screen();
  ASSERT_TRUE(p.mainPageSays("Programm gestartet...")) << p.t.screen();
  p.t.keys("M");
  ASSERT_TRUE(p.t.waitFor("DRAL-light einschalten oder Reset-Impuls geben"))
      << p.t.screen();
  p.t.keys("Enter");
  p.monitorRunsAndQuit();
}

}  // namespace
