// Programs that run: each programs/NAME.PAS is compiled with
// `workbench pascal`, run with `workbench run` on the simulated board,
// and its output compared with programs/NAME.OUT. Running needs the
// runtime system (SYS6811L.DCD beside the workbench); without it the
// programs are only compiled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = WB_BUILD_DIR;
const fs::path kPrograms =
    fs::path(WB_SOURCE_DIR) / "tests/translators/pascal/programs";

CommandOutput run(const std::string& command) {
  return runCommandLine(command + " </dev/null 2>&1");
}

std::string withoutCr(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> programNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kPrograms))
    if (e.path().extension() == ".PAS")
      names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct ProgramsTest : ::testing::Test {
  ScratchDir scratch{"wb_pascal_programs_"};
  const fs::path& dir = scratch.path;
  std::string workbench = (kBuild / "workbench").string();
  // Compiles NAME.PAS of the folder (programs/) in the work folder;
  // returns the code file.
  std::string compile(const std::string& name,
                      const fs::path& from = kPrograms) {
    fs::path src = dir / (name + ".PAS");
    fs::copy_file(from / (name + ".PAS"), src,
                  fs::copy_options::overwrite_existing);
    CommandOutput r = run("'" + workbench + "' pascal '" + src.string() + "'");
    EXPECT_EQ(r.code, 0) << name << ":\n" << r.out;
    EXPECT_EQ(r.out, "0 Fehler, Codedatei gespeichert\n") << name;
    return (dir / (name + ".DCD")).string();
  }
};

}  // namespace

TEST_F(ProgramsTest, EveryProgramCompiles) {
  std::vector<std::string> names = programNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::exists(kPrograms / (name + ".OUT"))) << name;
    EXPECT_TRUE(fs::exists(compile(name))) << name;
  }
}

TEST_F(ProgramsTest, ProgramsRunOnTheSimulatedBoard) {
  ASSERT_TRUE(fs::exists(kBuild / "SYS6811L.DCD"));
  // Every program gives its output; the example program for new users
  // runs with them.
  std::vector<std::string> names = programNames();
  names.push_back("PASDEMO");
  for (const std::string& name : names) {
    bool demo = name == "PASDEMO";
    std::string code = demo
                           ? compile(name, fs::path(WB_SOURCE_DIR) / "examples")
                           : compile(name);
    CommandOutput r = run("timeout 60 '" + workbench + "' run '" + code + "'");
    EXPECT_EQ(r.code, 0) << name << ":\n" << r.out;
    fs::path expected = demo ? kPrograms.parent_path() / "DEMO.OUT"
                             : kPrograms / (name + ".OUT");
    EXPECT_EQ(withoutCr(r.out), readFile(expected)) << name;
  }
}
