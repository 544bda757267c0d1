// The real workbench under tmux: F opens the Filer, a letter chooses a
// file, and the main page shows it as the current text file.
#include <chrono>
#include <cstdio>
#include <thread>

#include "filer_fixture.h"

namespace {
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class TmuxFiler : public FilerTest {
 protected:
  void SetUp() override {
    FilerTest::SetUp();
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(WB_BUILD_DIR) + "/workbench";
    if (access(program_.c_str(), X_OK) != 0)
      GTEST_SKIP() << "no workbench program in " << WB_BUILD_DIR;
    socket_ = "filer-test-" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) tmux("kill-server 2>/dev/null");
    FilerTest::TearDown();
  }
  std::string tmux(const std::string& args) {
    return run("tmux -L " + socket_ + " " + args);
  }
  std::string screen() { return tmux("capture-pane -p 2>/dev/null"); }
  // Waits up to 10 seconds for the text to appear on the screen.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Line n (from 1) of the screen.
  std::string line(int n) {
    std::string s = screen();
    size_t at = 0;
    for (int i = 1; i < n && at != std::string::npos; ++i)
      at = s.find('\n', at) + 1;
    return s.substr(at, s.find('\n', at) - at);
  }

  std::string program_, socket_;
};
}  // namespace

TEST_F(TmuxFiler, ChooseByLetterAndSeeTheMainPage) {
  file("DEMO.DTX");
  file("prog.pas");
  dir("sub");
  tmux("new-session -d -x 80 -y 25 'cd " + root + " && exec " + program_ + "'");
  ASSERT_TRUE(waitFor("DRAL-light:")) << screen();
  tmux("send-keys F");
  ASSERT_TRUE(waitFor("DRAL - Filer")) << screen();
  EXPECT_EQ(line(2),
            "║ DRAL - Filer   Welche Datei auswählen ? <RET> = anderer Name"
            "               ║");
  EXPECT_EQ(line(4).find("║ " + root + " "), 0u);
  EXPECT_EQ(line(10).find("║ <A>    DEMO.DTX      │"), 0u);
  EXPECT_EQ(line(11).find("║ <B>    prog.pas      │"), 0u);
  EXPECT_NE(line(11).find("│  <1>   sub       │  <F4> D:  ║"),
            std::string::npos);
  tmux("send-keys b");
  ASSERT_TRUE(waitFor("[Text : " + root + "/prog.pas]")) << screen();
  EXPECT_NE(line(2).find("DRAL-light: Edit  Pascal"), std::string::npos);
  EXPECT_NE(line(5).find("[Code : <leer>]"), std::string::npos);
  tmux("send-keys q");
  // The program ends, and with it the session.
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = tmux("has-session 2>/dev/null; echo $?") != "0\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended);
}
