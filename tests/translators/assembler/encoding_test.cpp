// Operand forms, expressions and pseudo-opcodes: the bytes of small texts.
#include <gtest/gtest.h>

#include "asm_test_util.h"

namespace {

struct Case {
  const char* source;
  std::vector<uint8_t> bytes;
};

void expectBytes(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    AsmResult r = assembleText(c->source);
    EXPECT_TRUE(r.ok) << c->source << ": " << errorOf(r);
    EXPECT_EQ(r.bytes, c->bytes) << c->source;
  }
}

TEST(Encoding, AddressingModes) {
  Case cases[] = {
      {" LDAA $FF", {0x96, 0xFF}},
      {" LDAA $100", {0xB6, 0x01, 0x00}},
      {" LDAA LATER\nLATER NOP", {0xB6, 0x00, 0x03, 0x01}},
      {"E EQU $20\n LDAA E", {0x96, 0x20}},  // a known small label: direct
      {" LDAA #$1234", {0x86, 0x34}},
      {" CLR $10", {0x7F, 0x00, 0x10}},
      {" LDAA ,X", {0xA6, 0x00}},
      {" ldaa 3,y", {0x18, 0xA6, 0x03}},
      {" STX 5,Y", {0xCD, 0xEF, 0x05}},
      {" CPD #$1234", {0x1A, 0x83, 0x12, 0x34}},
      {" LDY 3,X", {0x1A, 0xEE, 0x03}},
      {" BSET 4,Y $80", {0x18, 0x1C, 0x04, 0x80}},
      {" BSET $10 $01", {0x14, 0x10, 0x01}},
      {" BSET $10,$01", {0x14, 0x10, 0x01}},
      {" BSET $10,#$01", {0x14, 0x10, 0x01}},
      {"LOOP BRSET 2,X #$80 LOOP", {0x1E, 0x02, 0x80, 0xFC}},
      {" BSET LATER $01\nLATER EQU $40", {0x14, 0x40, 0x01}},
      {" LDX OFF,X\nOFF EQU 9", {0xEE, 0x09}},
      {" JMP *", {0x7E, 0x00, 0x00}},
      {" NOP\n JMP *+3", {0x01, 0x7E, 0x00, 0x01}},
      {" BRA *", {0x20, 0xFE}},
      {" TRON\n TROFF\n EOP\n BKPT #7", {0x87, 0xC7, 0x4E, 0x4B, 0x07}},
      {" BKPT #LATER\nLATER EQU 3", {0x4B, 0x03}},
      {" NOP NOP", {0x01}},  // the second NOP is comment
      {" LDAA #5,X", {0x86, 0x05}},
      {"  ;comment\n*comment\n\n", {}},
  };
  expectBytes(std::begin(cases), std::end(cases));
}

// Mnemonics are found in any mix of cases and only as whole words; the
// last words of a text, which is read in a different way when fewer than
// 16 characters follow, assemble as all others.
TEST(Encoding, WordsInAnyCaseAndAtTheTextEnd) {
  Case cases[] = {
      {" LdAa #1", {0x86, 0x01}},
      {" xgdy", {0x18, 0x8F}},
      {" bRsEt 0,x 1 *", {0x1E, 0x00, 0x01, 0xFC}},
      // Labels that are nearly mnemonics ('[' and '{' are no letters).
      {"LDA@ NOP", {0x01}},
      {"LDAAX NOP", {0x01}},
      {"ldaa_ NOP", {0x01}},
      {"[DAA NOP", {0x01}},
      {"{daa NOP", {0x01}},
      // No line end at the end of the text.
      {" NOP", {0x01}},
      {" NOP ; done", {0x01}},
      {" LDAA #$12", {0x86, 0x12}},
      {" LDX $12,X", {0xEE, 0x12}},
  };
  expectBytes(std::begin(cases), std::end(cases));
  std::string many;
  for (int i = 0; i < 20; ++i) many += " INX\r\n";
  for (const char* last : {" RTS", " RTS\r\n", "L RTS", " LDAA #L\r\nL RTS"}) {
    AsmResult r = assembleText(many + last);
    ASSERT_TRUE(r.ok) << last << ": " << errorOf(r);
    EXPECT_EQ(r.bytes.back(), 0x39) << last;
    EXPECT_EQ(r.bytes.size(),
              std::string(last).find("LDAA") == std::string::npos ? 21u : 23u)
        << last;
  }
}

TEST(Encoding, BranchDistances) {
  std::string nops126, nops127;
  for (int i = 0; i < 126; ++i) nops126 += " NOP\n";
  nops127 = nops126 + " NOP\n";
  AsmResult r = assembleText(" BRA T\n" + nops126 + "T NOP\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.bytes[1], 126);
  r = assembleText(" BRA T\n" + nops127 + "T NOP\n");
  EXPECT_EQ(r.message, "Branch auf T zu lang");
  std::string nops125 = nops126.substr(5);
  r = assembleText("T NOP\n" + nops125 + " BRA T\n");  // distance -128
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.bytes.back(), 0x80);
  r = assembleText(" BRA *+129\n");
  EXPECT_TRUE(r.ok) << "+129 is comment";
  r = assembleText(" ORG $1000\n BRA $1080\n");  // distance 126
  EXPECT_TRUE(r.ok);
  r = assembleText(" ORG $1000\n BRA $1081\n");
  EXPECT_EQ(errorOf(r), "Branch zu lang");
}

TEST(Encoding, Expressions) {
  Case cases[] = {
      {" LDAA #2+3*4", {0x86, 14}},
      {" LDAA #5 +3", {0x86, 5}},
      {" LDAA #5+ 3", {0x86, 8}},
      {" LDAA #'a", {0x86, 0x61}},
      {" LDAA #'a'", {0x86, 0x61}},
      {" LDAA #''", {0x86, 0x27}},
      {" LDAA #' '", {0x86, 0x20}},
      {" LDAA #%101", {0x86, 5}},
      {" LDAA #$ff", {0x86, 0xFF}},
      {" LDX #$FFFE/2", {0xCE, 0xFF, 0xFF}},
      {" LDX #7/2*2", {0xCE, 0x00, 0x06}},
      {" LDX #$FFFF*$FFFF", {0xCE, 0x00, 0x01}},
      {" LDX #300*300", {0xCE, 0x5F, 0x90}},
      {" LDX #$12345", {0xCE, 0x23, 0x45}},
      {" LDX #70000", {0xCE, 0x11, 0x70}},
      {" LDX #10-12", {0xCE, 0xFF, 0xFE}},
      {" LDX #100/$FFFF", {0xCE, 0x00, 0x00}},
      {" LDX #$", {0xCE, 0x00, 0x00}},
      {"ABCDEFGHIJKL EQU 7\n LDAA #ABCDEFGHI", {0x86, 7}},
      {"@A_1 EQU 7\n LDAA #<@a_1", {0x86, 7}},
      // Labels are found in any case; only a to z change.
      {"abcdefgh EQU 5\n LDAA #ABCDEFGH", {0x86, 5}},
      {"abcdefghz EQU 6\n LDAA #ABCDEFGHZzz", {0x86, 6}},
      {"A{ NOP\nA[ NOP\na` NOP\nA@ NOP", {0x01, 0x01, 0x01, 0x01}},
  };
  expectBytes(std::begin(cases), std::end(cases));
}

TEST(Encoding, PseudoOpcodes) {
  Case cases[] = {
      {" DB 1,2,300", {1, 2, 0x2C}},
      {" FCB 1, 2", {1, 2}},
      {" DW $1234,5\n FDB 1\n FCW 2", {0x12, 0x34, 0, 5, 0, 1, 0, 2}},
      {" DW LATER\nLATER EQU $ABCD", {0xAB, 0xCD}},
      {" FCC 'Ab c'", {0x41, 0x62, 0x20, 0x63}},
      {" ASC 'x'", {0x78}},
      {" STR 'Ab'", {0x02, 0x41, 0x62}},
      {" FCC ''", {}},
      {" DS 3", {0xFF, 0xFF, 0xFF}},
      {" DS 0", {}},
      {" VARD $0100\nX VS 2\nY VS 1\n LDX #X\n LDY #Y\nZ RMB 1\n LDD #Z",
       {0xCE, 0x01, 0x00, 0x18, 0xCE, 0x01, 0x02, 0xCC, 0x01, 0x03}},
      {"V VARD $40\n LDAA V", {0x96, 0x40}},
      {" IF 0\n NOP\n ELSE\n INX\n ENDIF", {0x08}},
      {" IF 1\n NOP\n ENDIF", {0x01}},
      {" IF 0\nL ELSE\n NOP\n ENDIF\n INX", {0x08}},  // label hides ELSE
      {" IF 0\n BOGUS WORDS\nX NOP\n END\n ENDIF\n NOP", {0x01}},
      {" IF 1\n NOP", {0x01}},  // a missing ENDIF is not reported
      {" NOP\n END\n INX", {0x01}},
      {" LISTP\n NOLIST\n PAGE\n ENDASS\n NOP", {0x01}},
  };
  expectBytes(std::begin(cases), std::end(cases));
}

TEST(Encoding, OrgAndLabels) {
  AsmResult r = assembleText("L ORG $A000\n LDX #L\nM NOP\n LDX #M");
  ASSERT_TRUE(r.ok) << errorOf(r);
  EXPECT_EQ(r.start, 0xA000);
  EXPECT_EQ(r.bytes,
            (std::vector<uint8_t>{0xCE, 0, 0, 0x01, 0xCE, 0xA0, 0x03}));
  r = assembleText(" NOP\n ORG $B000\n NOP");  // no gap, start moves
  EXPECT_EQ(r.start, 0xB000);
  EXPECT_EQ(r.bytes.size(), 2u);
  r = assembleText("LOOP\n NOP\n BRA LOOP\nLOOP: NOP");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x01, 0x20, 0xFD, 0x01}));
  r = assembleText(" JMP LOOP\nLOOP: NOP");
  EXPECT_EQ(r.message, "LOOP nicht deklariert");
  // A tab is part of the word: this line is a label alone.
  r = assembleText(" NOP\tNOP\n NOP\tNOP");
  EXPECT_EQ(errorOf(r), "Label NOP\tNOP bereits deklariert");
}

TEST(Encoding, WarningFlagsAtTheTopOfMemory) {
  AsmResult r = assembleText(" ORG $FDFF\n NOP\n NOP");
  EXPECT_TRUE(r.reachedFE00);
  EXPECT_FALSE(r.wrapped);
  r = assembleText(" ORG $FFFF\n NOP\n NOP");
  EXPECT_TRUE(r.wrapped);
}

}  // namespace
