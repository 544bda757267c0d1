#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(Files, OpeningFallsBackToACaseInsensitiveMatch) {
  ScratchDir d("wb_platform_");
  std::ofstream(d.path / "Demo.Pas") << "x";
  std::string dir = d.path.string() + "/";
  EXPECT_EQ(resolveExisting(dir + "DEMO.PAS"), dir + "Demo.Pas");
  EXPECT_EQ(resolveExisting(dir + "OTHER.PAS"), dir + "OTHER.PAS");
  FILE* f = openForReading(dir + "demo.pas");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(hasExtension("x/PROG.dtx", "DTX"));
  EXPECT_FALSE(hasExtension("PROGDTX", "DTX"));
}

// A named pipe that nobody writes to: opening it for reading must not wait
// for a writer (the Editor and the translators would hang for good on a
// typed name). The open runs in a child that is given two seconds.
TEST(Files, OpeningANamedPipeDoesNotWaitForAWriter) {
  ScratchDir d("wb_platform_");
  std::string fifo = (d.path / "PIPE.DTX").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = openForReading(fifo);
    _exit(f && std::fgetc(f) == EOF ? 0 : 1);  // no writer: the end at once
  }
  int status = 0;
  bool ended = false;
  for (int ms = 0; ms < 2000 && !ended; ms += 10) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ended) << "the open waited for a writer";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Files, ProgramDirectoryIsThatOfTheRunningProgram) {
  std::string dir = programDirectory("ignored");
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::exists(dir + "test_platform"));
}

TEST(ChildProgram, GetsItsArgumentsAndReportsItsStatus) {
  ScratchDir d("wb_platform_");
  fs::path script = d.path / "child.sh";
  fs::path out = d.path / "out.txt";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \""
                        << out.string() << "\"\nexit 3\n";
  fs::permissions(script, fs::perms::owner_all);
  Console con;  // no terminal to hand over
  EXPECT_EQ(runChildProgram(con, script.string(), {"DEMO PAS.DTX"}), 3);
  // One argument, however many blanks it holds; no shell in between.
  EXPECT_EQ(slurp(out), script.string() + "|DEMO PAS.DTX|");
  EXPECT_EQ(runChildProgram(con, (d.path / "missing").string(), {"x"}), -1);
  // A program that is not searched for on the PATH.
  EXPECT_EQ(runChildProgram(con, "true", {}), -1);
}
