// `workbench asm` and the debug information beside the code file: written
// with the code file, removed by a run that writes none, and never written
// over a text of that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";

struct Folder : ScratchDir {
  Folder() : ScratchDir("wb_asm_dsy_") {}
  fs::path at(const std::string& name) const { return path / name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(at(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  CommandOutput assemble(const std::string& text) const {
    return runCommandLine("cd " + path.string() + " && " + kWorkbench +
                          " asm " + text + " </dev/null 2>&1");
  }
};

const char* const kProgram =
    "WRCHR EQU $8000+3*11\n"
    " ORG $A000\n"
    "START LDAA #'A'\n"
    " INCL OUT.ASM\n"
    " BRA DONE\n"
    "TEXT FCC 'ab'\n"
    "DONE RTS\n";
const char* const kInclude = " PSHA\n JSR WRCHR\n";

TEST(AsmDebugFile, WrittenWithTheCodeFileAndRemovedWithoutOne) {
  Folder f;
  f.write("PROG.ASM", kProgram);
  f.write("OUT.ASM", kInclude);
  CommandOutput ok = f.assemble("PROG.ASM");
  ASSERT_EQ(ok.code, 0) << ok.out;
  // The include file is found as written, from the folder the command
  // runs in.
  EXPECT_EQ(f.read("PROG.DSY"),
            "F 1 PROG.ASM\n"
            "F 2 OUT.ASM\n"
            "L 1 3 A000\n"
            "L 2 1 A002\n"
            "L 2 2 A003\n"
            "L 1 5 A006\n"
            "L 1 7 A00A\n"
            "N 8021 WRCHR\n"
            "N A000 START\n"
            "N A008 TEXT\n"
            "N A00A DONE\n");

  // Each run that writes no code file takes the old one's debug
  // information away: an error in a line, a name never defined, a text
  // that is not there.
  const char* failing[][2] = {
      {"PROG.ASM", " ORG $A000\n LDAA #1\n LDAA 1,Z\n"},
      {"PROG.ASM", " ORG $A000\n JMP NOWHERE\n"},
      {"PROG.ASM", nullptr},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c[1] ? c[1] : "(no text)");
    ASSERT_EQ(f.assemble("PROG.ASM").code, 0);
    ASSERT_TRUE(fs::exists(f.at("PROG.DSY")));
    if (c[1])
      f.write(c[0], c[1]);
    else
      fs::remove(f.at(c[0]));
    CommandOutput bad = f.assemble(c[0]);
    EXPECT_NE(bad.code, 0) << bad.out;
    EXPECT_FALSE(fs::exists(f.at("PROG.DSY")));
    f.write("PROG.ASM", kProgram);
  }
}

// A text named PROG.DSY has the code file PROG.DCD: whether its run
// succeeds or fails, the text keeps its content.
TEST(AsmDebugFile, ATextOfThatNameIsKept) {
  const std::string texts[] = {" ORG $A000\nSTART NOP\n RTS\n",
                               " ORG $A000\n LDAA 1,Z\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Folder f;
    f.write("PROG.DSY", text);
    CommandOutput run = f.assemble("PROG.DSY");
    EXPECT_EQ(fs::exists(f.at("PROG.DCD")), run.code == 0) << run.out;
    EXPECT_EQ(f.read("PROG.DSY"), text);
  }
}

}  // namespace
