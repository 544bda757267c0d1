// boardsim --exec: programs assembled by the GNU assembler run on the
// simulated board; registers, memory and cycle counts as the 68HC11
// reference manual gives them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "board/gnu_as.h"
#include "link/runtime_top_pair.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace {

CommandOutput boardsim(const std::string& args) {
  return runCommandLine(std::string(WB_BUILD_DIR) + "/boardsim " + args +
                        " 2>&1");
}

// The code file `name` in the directory, assembled from GNU source.
std::string codeFile(const ScratchDir& dir, const std::string& name,
                     const std::string& source, uint16_t start) {
  std::string path = (dir.path / name).string();
  gnu_as::writeCodeFile(path, start, gnu_as::assemble(source, start));
  return path;
}

struct Case {
  const char* name;
  const char* source;
  const char* extra;     // further options
  const char* expected;  // the output, exactly
  int code;
};

const Case kCases[] = {
    {"loads and add",
     "ldaa #0x12\n adda #0x34\n ldab #0xff\n ldx #0x1234\n ldy #0x5678\n rts",
     "", "PC=7F00 A=46 B=FF X=1234 Y=5678 SP=03FF CCR=50 CYCLES=18\n", 0},
    // 3 + 1000 x (DEX 3 + BNE 3) + RTS 5
    {"counted loop", "ldx #1000\nl: dex\n bne l\n rts", "",
     "PC=7F00 A=00 B=00 X=0000 Y=0000 SP=03FF CCR=54 CYCLES=6008\n", 0},
    // JSR ext 6, BSR 6, RTS 5 each, MUL 10, IDIV 41: 85 in all
    {"subroutines, MUL and IDIV",
     "ldaa #12\n ldab #13\n jsr s1\n ldx #7\n bsr s2\n rts\n"
     "s1: mul\n rts\ns2: idiv\n rts",
     "", "PC=7F00 A=00 B=02 X=0016 Y=0000 SP=03FF CCR=50 CYCLES=85\n", 0},
    {"stores and a dump",
     "ldaa #0xaa\n staa 0x0100\n ldd #0x1234\n std 0x0101\n"
     " ldy #0x0100\n clr 3,y\n rts",
     "--dump 0100:4 --dump 1000:0",
     "PC=7F00 A=12 B=34 X=0000 Y=0100 SP=03FF CCR=54 CYCLES=30\n"
     "0100: AA 12 34 00\n1000:\n",
     0},
    {"STOP ends the run", "ldaa #1\n stop\n ldaa #2\n rts", "",
     "PC=A003 A=01 B=00 X=0000 Y=0000 SP=03FD CCR=50 CYCLES=4\n", 0},
    {"cycle limit", "l: bra l", "--max-cycles 1000",
     "PC=A000 A=00 B=00 X=0000 Y=0000 SP=03FD CCR=50 CYCLES=1002\n", 1},
};

TEST(BoardsimExec, ProgramsGiveTheManualsResults) {
  ScratchDir dir("wb_boardsim_exec_", ScratchDir::ShortName{});
  for (const Case& c : kCases) {
    std::string file = codeFile(dir, "PROG.DCD", c.source, 0xA000);
    CommandOutput r = boardsim("--exec " + file + " " + c.extra);
    EXPECT_EQ(r.out, c.expected) << c.name;
    EXPECT_EQ(r.code, c.code) << c.name;
  }
}

TEST(BoardsimExec, CodeRunsInInternalRamAndFromLoadedFiles) {
  // A program in internal RAM calls a routine loaded from another file.
  ScratchDir dir("wb_boardsim_exec_", ScratchDir::ShortName{});
  std::string lib = codeFile(dir, "LIB.DCD", "ldab #0x77\n rts", 0xC000);
  std::string main = codeFile(dir, "MAIN.DCD", "jsr 0xC000\n rts", 0x0040);
  CommandOutput r = boardsim("--load " + lib + " --exec " + main);
  EXPECT_EQ(r.out,
            "PC=7F00 A=00 B=77 X=0000 Y=0000 SP=03FF CCR=50 CYCLES=18\n");
  EXPECT_EQ(r.code, 0);
}

// A loaded runtime system that uses its top page brings SYS6811H.DCD
// along; without it, or with one elsewhere, the run does not begin.
TEST(BoardsimExec, ALoadedRuntimeSystemBringsItsTopPage) {
  ScratchDir dir("wb_boardsim_exec_", ScratchDir::ShortName{});
  const std::string d = dir.path.string() + "/";
  std::string system = toptest::systemFile(d, 0xFE00);
  std::string read =
      codeFile(dir, "READ.DCD", "ldaa 0xfe00\n ldab 0xffbd\n rts", 0x0040);
  CommandOutput r = boardsim("--load " + system + " --exec " + read);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(d + "SYS6811H.DCD nicht lesbar"), std::string::npos)
      << r.out;
  toptest::assembleFile(d, "SYS6811H", " ORG $FF00\n RTS\n");
  r = boardsim("--load " + system + " --exec " + read);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("liegt nicht bei $FE00-$FFBD"), std::string::npos)
      << r.out;
  toptest::makePair(d);
  r = boardsim("--load " + system + " --exec " + read);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(" A=CE B=5A "), std::string::npos) << r.out;
}

TEST(BoardsimExec, BadArgumentsAndFilesGiveExitCodeTwo) {
  const char* bad[] = {"--exec",         "--exec /nonexistent/X.DCD",
                       "--memory ROM",   "--dump 100:2",
                       "--max-cycles x", "--frobnicate"};
  for (const char* args : bad) {
    CommandOutput r = boardsim(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find("boardsim: "), std::string::npos) << args;
  }
}

}  // namespace

namespace {

TEST(BoardsimExec, EepromAndConfigPersistAcrossRuns) {
  ScratchDir dir("wb_boardsim_exec_", ScratchDir::ShortName{});
  std::string state = (dir.path / "BOARD.DAT").string();
  // Programs $B600 := $42 and CONFIG := $09 (COP on), 10 ms each.
  std::string program =
      codeFile(dir, "PROG.DCD",
               "        ldx #0xb600\n"
               "        ldaa #0x42\n"
               "        bsr prog\n"
               "        ldx #0x103f\n"
               "        ldaa #0x09\n"
               "        bsr prog\n"
               "        ldab 0x103f\n"  // still the old CONFIG
               "        rts\n"
               "prog:   ldab #0x02\n"
               "        stab 0x103b\n"
               "        staa 0,x\n"
               "        ldab #0x03\n"
               "        stab 0x103b\n"
               "        ldy #3500\n"  // 3500 x 6 E cycles = 10.5 ms
               "wait:   dey\n"
               "        bne wait\n"
               "        clr 0x103b\n"
               "        rts\n",
               0x0100);
  CommandOutput r = boardsim("--state " + state + " --exec " + program);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(" B=0D "), std::string::npos) << r.out;
  std::string read =
      codeFile(dir, "READ.DCD", "ldaa 0xb600\n ldab 0x103f\n rts", 0x0100);
  r = boardsim("--state " + state + " --exec " + read);
  EXPECT_NE(r.out.find("A=42 B=09 "), std::string::npos) << r.out;
  // Without the state file the board is as delivered.
  r = boardsim("--exec " + read);
  EXPECT_NE(r.out.find("A=FF B=0D "), std::string::npos) << r.out;
}

}  // namespace
