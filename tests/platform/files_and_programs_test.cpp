#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path =
      fs::temp_directory_path() / ("wb_platform_" + std::to_string(getpid()));
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(Files, OpeningFallsBackToACaseInsensitiveMatch) {
  TempDir d;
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

TEST(Files, ProgramDirectoryIsThatOfTheRunningProgram) {
  std::string dir = programDirectory("ignored");
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::exists(dir + "test_platform"));
}

TEST(ChildProgram, GetsItsArgumentsAndReportsItsStatus) {
  TempDir d;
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
