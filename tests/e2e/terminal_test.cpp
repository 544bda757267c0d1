// The real program in a real terminal: tmux runs it in an 80x25 pane, the
// tests type keys and read the pane back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "support/scratch_dir.h"

using ::testing::HasSubstr;

namespace {

std::string shellOutput(const std::string& cmd) {
  return runCommandLine(cmd).out;
}

bool haveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of our own with one pane that runs the workbench and then
// reports its exit code and the terminal modes.
class Pane {
 public:
  Pane() {
    static int serial = 0;
    socket_ =
        "wbtest" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  }
  ~Pane() { tmux("kill-server 2>/dev/null"); }

  // Runs the workbench in `dir` (default: the current one) with `args`.
  void start(const std::string& dir = ".", const std::string& args = "") {
    script_ = (scratch_.path / "pane.sh").string();
    // The shell outlives the break key, as an interactive one would.
    std::ofstream(script_)
        << "trap : INT QUIT\ncd '" << dir << "'\n"
        << "\"" << WB_BUILD_DIR << "/workbench\" " << args
        << "; echo \"EXIT=$?\"\n"
        << "echo \"MODES: $(stty -a | tr -s ' ;\\n' '\\n\\n\\n' |"
        << " grep -E '^-?(icanon|echo|ixon|isig)$' | tr '\\n' ' ')END\"\n"
        << "exec sleep 60\n";
    tmux(
        "-f /dev/null new-session -d -s wb -x 80 -y 25 -e LANG=C.UTF-8 "
        "-e ASAN_OPTIONS=detect_leaks=0 'sh " +
        script_ + "'");
  }

  std::string screen() { return tmux("capture-pane -p -t wb"); }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    std::istringstream in(screen());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void keys(const std::string& k) { tmux("send-keys -t wb " + k); }

  // Waits until the pane shows the text (at most 20 s, the program may run
  // under the sanitizers) and has stopped changing, so that a screen that
  // is still being drawn is not read half done.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      std::string now = screen();
      if (now.find(text) != std::string::npos) {
        for (int k = 0; k < 40; ++k) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          std::string later = screen();
          if (later == now) return true;
          now = later;
        }
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The workbench's process: the child of the pane's shell.
  pid_t workbenchPid() {
    std::string shell = tmux("display -p -t wb '#{pane_pid}'");
    std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) +
                           "/task/" + std::to_string(std::stoi(shell)) +
                           "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

 private:
  std::string tmux(const std::string& args) {
    return shellOutput("tmux -L " + socket_ + " " + args);
  }
  std::string socket_;
  ScratchDir scratch_{"wbtest", ScratchDir::ShortName{}};
  std::string script_;
};

// The terminal modes after the program ended are those of a shell.
void expectTerminalUsable(const std::string& screen) {
  EXPECT_THAT(screen, HasSubstr(" icanon "));
  EXPECT_THAT(screen, HasSubstr(" echo "));
  EXPECT_THAT(screen, HasSubstr(" isig "));
  EXPECT_THAT(screen, HasSubstr(" ixon "));
  EXPECT_THAT(screen, ::testing::Not(HasSubstr("-icanon")));
  EXPECT_THAT(screen, ::testing::Not(HasSubstr("-echo ")));
}

}  // namespace

TEST(RealTerminal, MainPageKeysAndQuit) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Pane pane;
  pane.start();
  ASSERT_TRUE(pane.waitFor("[2.2]")) << pane.screen();
  std::vector<std::string> rows = pane.rows();
  ASSERT_GE(rows.size(), 17u);
  EXPECT_EQ(rows[1],
            "│ DRAL-light: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  "
            "File  Quit [2.2]│");
  std::string top = "┌", bottom = "└";
  for (int i = 0; i < 77; ++i) top += "─", bottom += "─";
  EXPECT_EQ(rows[0], top + "┐");
  EXPECT_EQ(rows[5], bottom + "┘");
  EXPECT_EQ(rows[9], top + "┐");
  EXPECT_EQ(rows[16], bottom + "┘");
  EXPECT_THAT(rows[12], HasSubstr("DRAL-light Entwicklungssystem für 68HC11"));
  EXPECT_EQ(rows[3].substr(0, 3 + 15), "│[Text : <leer>]");

  // An arrow key (an escape sequence) comes as one extended key: its scan
  // code 77 does not reach the menu as the letter M.
  pane.keys("Right");
  pane.keys("C-c");  // an ordinary key, no action
  pane.keys("q");
  ASSERT_TRUE(pane.waitFor("EXIT=")) << pane.screen();
  std::string after = pane.screen();
  EXPECT_THAT(after, HasSubstr("EXIT=0"));
  EXPECT_THAT(after, ::testing::Not(HasSubstr("DRAL-light")));
  expectTerminalUsable(after);
}

TEST(RealTerminal, ExternalEditorGetsTheTerminalAndGivesItBack) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  namespace fs = std::filesystem;
  ScratchDir scratch("wb_editor_", ScratchDir::ShortName{});
  const fs::path& dir = scratch.path;
  std::ofstream(dir / "T.DTX") << "hallo\r\n";
  fs::path editor = dir / "editor.sh";
  // It waits (at most 10 s) until the test has seen the "Rufe" line.
  std::ofstream(editor) << "#!/bin/sh\nstty -a > '" << (dir / "modes").string()
                        << "'\necho \"$1\" > '" << (dir / "arg").string()
                        << "'\ni=0; while [ ! -e '" << (dir / "go").string()
                        << "' ] && [ $i -lt 100 ]; do sleep 0.1; "
                           "i=$((i+1)); done\n";
  fs::permissions(editor, fs::perms::owner_all);
  std::ofstream(dir / "wb.ini")
      << "PORT=SIM\r\nEDITOR=" << editor.string() << "\r\n";
  Pane pane;
  pane.start(dir.string(), "--config " + (dir / "wb.ini").string());
  ASSERT_TRUE(pane.waitFor("[2.2]")) << pane.screen();
  pane.keys("e");  // no text yet: the file prompt lists T.DTX as <A>
  ASSERT_TRUE(pane.waitFor("Welches Textfile editieren ?")) << pane.screen();
  pane.keys("A");
  // The line stands on the terminal while the editor starts.
  EXPECT_TRUE(pane.waitFor("Rufe " + editor.string() + "...")) << pane.screen();
  std::ofstream(dir / "go") << "";
  ASSERT_TRUE(pane.waitFor("T.DTX]")) << pane.screen();
  std::ifstream modes(dir / "modes"), arg(dir / "arg");
  std::string modeText((std::istreambuf_iterator<char>(modes)), {});
  std::string argText((std::istreambuf_iterator<char>(arg)), {});
  // The editor ran on a terminal in its ordinary modes, with the file.
  EXPECT_THAT(modeText, HasSubstr(" icanon"));
  EXPECT_THAT(modeText, ::testing::Not(HasSubstr("-icanon")));
  EXPECT_THAT(argText, HasSubstr("T.DTX"));
  // And the workbench has its keys back.
  pane.keys("q");
  ASSERT_TRUE(pane.waitFor("EXIT=")) << pane.screen();
  EXPECT_THAT(pane.screen(), HasSubstr("EXIT=0"));
}

TEST(RealTerminal, BreakKeyAndSignalsRestoreTheTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  {
    Pane pane;
    pane.start();
    ASSERT_TRUE(pane.waitFor("[2.2]")) << pane.screen();
    pane.keys("'C-\\'");
    ASSERT_TRUE(pane.waitFor("EXIT=")) << pane.screen();
    EXPECT_THAT(pane.screen(), HasSubstr("EXIT=130"));
    expectTerminalUsable(pane.screen());
  }
  {
    Pane pane;
    pane.start();
    ASSERT_TRUE(pane.waitFor("[2.2]")) << pane.screen();
    pid_t pid = pane.workbenchPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(pane.waitFor("EXIT=")) << pane.screen();
    EXPECT_THAT(pane.screen(), HasSubstr("EXIT=143"));
    expectTerminalUsable(pane.screen());
  }
}
