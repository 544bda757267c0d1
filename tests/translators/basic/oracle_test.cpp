// The code of statements against the GNU assembler for the 68HC11: each
// case gives the instructions the statement must compile to; m68hc11-as
// turns them into the expected bytes. (Its ".+n" in a branch is the
// branch offset n.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The bytes of an assembler text, or "" if the assembler fails.
std::string assemble(const std::string& text) {
  ScratchDir scratch("wb_basic_oracle_");
  const fs::path& dir = scratch.path;
  std::ofstream(dir / "t.s") << text << "\n";
  std::string cmd = "cd '" + dir.string() +
                    "' && m68hc11-as -o t.o t.s 2>&1 && "
                    "m68hc11-objcopy -O binary t.o t.bin 2>&1";
  bool fine = std::system(cmd.c_str()) == 0;
  std::ifstream in(dir / "t.bin", std::ios::binary);
  std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  return fine ? hexBytes(b) : "";
}

bool haveAssembler() {
  return std::system("m68hc11-as --version >/dev/null 2>&1") == 0;
}

struct Case {
  const char* program;
  const char* code;  // GNU syntax; "*0x44" is the direct form
};

}  // namespace

TEST(BasicOracle, StatementsAssembleAlike) {
  if (!haveAssembler()) GTEST_SKIP() << "m68hc11-as not installed";
  const Case cases[] = {
      {"X=NOT Y",
       "ldx #0x44\n pshx\n ldx *0x4A\n pshx\n ldx *0x48\n pshx\n tsx\n"
       " tst 0,x\n beq .+6\n clra\n clrb\n std 0,x\n bra .+8\n"
       " ldd #0x4000\n std 0,x\n ldd #1\n std 2,x\n"
       " pulx\n xgdx\n puly\n pulx\n std 0,x\n sty 2,x"},
      {"X=Y AND Z",
       "ldx #0x44\n pshx\n ldx *0x4A\n pshx\n ldx *0x48\n pshx\n"
       " ldx *0x4E\n pshx\n ldx *0x4C\n xgdx\n pulx\n tsx\n anda 0,x\n"
       " bne .+5\n clrb\n std 0,x\n bra .+8\n ldd #0x4000\n std 0,x\n"
       " ldd #1\n std 2,x\n pulx\n xgdx\n puly\n pulx\n std 0,x\n"
       " sty 2,x"},
      {"X=Y OR Z",
       "ldx #0x44\n pshx\n ldx *0x4A\n pshx\n ldx *0x48\n pshx\n"
       " ldx *0x4E\n pshx\n ldx *0x4C\n pshx\n tsx\n ldaa 0,x\n"
       " oraa 4,x\n bne .+6\n clra\n clrb\n std 4,x\n bra .+8\n"
       " ldd #0x4000\n std 4,x\n ldd #1\n std 6,x\n pulx\n pulx\n"
       " pulx\n xgdx\n puly\n pulx\n std 0,x\n sty 2,x"},
      {"X=-Y",
       "ldx #0x44\n pshx\n ldx *0x4A\n pshx\n ldx *0x48\n xgdx\n tsta\n"
       " beq .+2\n eora #0x80\n xgdx\n xgdx\n puly\n pulx\n std 0,x\n"
       " sty 2,x"},
      {"A%=ABS(B%)",
       "ldx *0x46\n xgdx\n tsta\n bpl .+5\n coma\n comb\n addd #1\n"
       " xgdx\n stx *0x44"},
      {"A%=ASC(S$)",
       "ldx #0x46\n pshx\n jsr 0x8096\n pulb\n tsx\n abx\n tstb\n"
       " beq .+1\n pulb\n clra\n txs\n xgdx\n stx *0x44"},
      {"S$=RIGHT$(T$,2)",
       "ldx #0x44\n pshx\n ldx #0x59\n pshx\n jsr 0x8096\n ldx #2\n"
       " pshx\n pshx\n tsx\n ldab 4,x\n tst 2,x\n bne .+4\n subb 3,x\n"
       " bcc .+1\n clrb\n incb\n stab 3,x\n clr 2,x\n"
       " jsr 0x809F\n ldx #20\n pshx\n jsr 0x8099"},
      {"A%=PEEK(B%)+WPEEK(B%)",
       "ldx *0x46\n ldab 0,x\n clra\n xgdx\n pshx\n ldx *0x46\n ldx 0,x\n"
       " xgdx\n tsx\n addd 0,x\n std 0,x\n pulx\n stx *0x44"},
      {"READ A%",
       "ldx #0x44\n pshx\n ldx *0x42\n ldd 2,x\n pshb\n psha\n ldd 0,x\n"
       " pshb\n psha\n ldab #4\n abx\n stx *0x42\n jsr 0x805D\n pula\n"
       " pulb\n pulx\n std 0,x"},
      {"READ X",
       "ldx #0x44\n pshx\n ldx *0x42\n ldd 0,x\n inx\n inx\n ldy 0,x\n"
       " inx\n inx\n stx *0x42\n pulx\n std 0,x\n sty 2,x"},
      {"READ S$",
       "ldx #0x44\n pshx\n puly\n ldx *0x42\n ldab 0,x\n pshb\n"
       " cmpb #20\n bls .+2\n ldab #20\n stab 0,y\n tstb\n beq .+11\n"
       " ldaa 1,x\n staa 1,y\n inx\n iny\n decb\n bra .-14\n"
       " ldx *0x42\n pulb\n abx\n inx\n stx *0x42"},
      {"INPUT X",
       "ldx #0x44\n pshx\n jsr 0x8036\n jsr 0x804E\n puly\n pula\n"
       " pulb\n pulx\n sty 0,x\n std 2,x"},
      {"INPUT A%",
       "ldx #0x44\n pshx\n jsr 0x8036\n jsr 0x804E\n jsr 0x805D\n pula\n"
       " pulb\n pulx\n std 0,x"},
      {"GET K$",
       "ldx #0x44\n pshx\n jsr 0x8033\n pulb\n ldaa #1\n pulx\n std 0,x"},
      {"PRINT SPC(2)",
       "ldx #2\n pshx\n ins\n pulb\n tstb\n beq .+10\n decb\n pshb\n"
       " ldab #0x20\n pshb\n jsr 0x8021\n bra .-14\n jsr 0x801E"},
      {"IF S$<\"\" THEN STOP",
       "ldx #0x44\n pshx\n jsr 0x8096\n ldx #0xA024\n pshx\n jsr 0x8096\n"
       " jmp 0xA025\n .byte 0\n jsr 0x80A5\n bcs .+5\n ldx #0\n"
       " bra .+3\n ldx #1\n xgdx\n tstb\n bne .+3\n jmp 0xA03E\n tpa\n"
       " anda #0x7F\n tap\n stop"},
      {"DIM A(3)\nX=A(B%)",
       "ldx #0x54\n pshx\n ldx *0x58\n xgdx\n asld\n asld\n addd #0x44\n"
       " xgdx\n ldd 2,x\n ldx 0,x\n pshb\n psha\n xgdx\n puly\n pulx\n"
       " std 0,x\n sty 2,x"},
      {"DEF F(X)=X",
       "jmp 0xA031\n tsx\n ldd 2,x\n std 0x0044\n ldd 4,x\n std 0x0046\n"
       " ldx *0x46\n pshx\n ldx *0x44\n pshx\n tsx\n pula\n pulb\n"
       " std 6,x\n pula\n pulb\n std 8,x\n rts"},
      {"INC C%,1000", "ldd *0x44\n addd #1000\n std *0x44"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bodyOf(c.program), assemble(" " + std::string(c.code)))
        << c.program;
}
