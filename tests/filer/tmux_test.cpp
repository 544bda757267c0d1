// The real workbench under tmux: F opens the Filer, a letter chooses a
// file, and the main page shows it as the current text file.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "filer_fixture.h"
#include "support/tmux_session.h"

namespace {
class TmuxFiler : public FilerTest {
 protected:
  void SetUp() override {
    FilerTest::SetUp();
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(WB_BUILD_DIR) + "/workbench";
    ASSERT_EQ(access(program_.c_str(), X_OK), 0) << program_;
  }
  TmuxSession t{"filer-test"};
  std::string program_;
};
}  // namespace

TEST_F(TmuxFiler, ChooseByLetterAndSeeTheMainPage) {
  file("DEMO.DTX");
  file("prog.pas");
  dir("sub");
  t.start(root, program_);
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("F");
  ASSERT_TRUE(t.waitFor("DRAL - Filer")) << t.screen();
  EXPECT_EQ(t.line(2),
            "║ DRAL - Filer   Welche Datei auswählen ? <RET> = anderer Name"
            "               ║");
  EXPECT_EQ(t.line(4).find("║ " + root + " "), 0u);
  EXPECT_EQ(t.line(10).find("║ <A>    DEMO.DTX      │"), 0u);
  EXPECT_EQ(t.line(11).find("║ <B>    prog.pas      │"), 0u);
  EXPECT_NE(t.line(11).find("│  <1>   sub       │  <F4> D:  ║"),
            std::string::npos);
  t.keys("b");
  ASSERT_TRUE(t.waitFor("[Text : " + root + "/prog.pas]")) << t.screen();
  EXPECT_NE(t.line(2).find("DRAL-light: Edit  Pascal"), std::string::npos);
  EXPECT_NE(t.line(5).find("[Code : <leer>]"), std::string::npos);
  t.keys("q");
  // The program ends, and with it the session.
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = t.tmux("has-session 2>/dev/null; echo $?") != "0\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended);
}
