// The inline blocks of the Pascal and Basic compilers: the Assembler on
// the compiler's reader, table, image and counters.
#include <gtest/gtest.h>

#include "translators/assembler/assembler.h"
#include "translators/common/fixups.h"
#include "translators/common/source_reader.h"

namespace {

struct Block {
  SourceReader r;
  NameTable names;
  FixupList fixups;
  CodeImage img;
  uint16_t loc = 0xA000, vars = 0x0050;
  bool stop = false, listing = false;
  std::string rest;   // what the compiler reads after the block
  int lineAfter = 0;  // the reader's line number right after the block

  void run(AsmMode mode, std::string_view text) {
    startReading(r, prepareSourceText(text));
    // The compiler has read up to the line end after ASSEMBLER.
    do readChar(r);
    while (r.ch != kCr && r.ch != 0);
    newImage(img);
    img.start = loc;
    assembleBlock(mode, stop, listing, r, names, fixups, img, loc, vars);
    lineAfter = r.mainLine;
    if (!r.noError) return;
    for (readChar(r); r.ch != 0; readChar(r)) rest.push_back(char(r.ch));
  }
};

TEST(Blocks, PascalBlockUsesTheCompilersNamesAndStopsAfterEndass) {
  Block b;
  enterName(b.names, "COUNT", kKindLabel, 0x0042);
  b.run(AsmMode::pascalBlock,
        "ASSEMBLER\r\n LDAA COUNT\r\nL INCA\r\n BNE L\r\n JMP LATER\r\n"
        "LATER ENDASS ; done\r\nEND.\r\n");
  ASSERT_TRUE(b.r.noError) << b.r.errorBlock.line[5];
  EXPECT_EQ(b.rest, "\nEND.\r\n");
  EXPECT_FALSE(b.stop);
  std::string msg;
  bool ok = true;
  EXPECT_TRUE(resolveFixups(b.names, b.fixups, b.img, msg, ok));
  EXPECT_EQ(imageBytes(b.img), (std::vector<uint8_t>{0x96, 0x42, 0x4C, 0x26,
                                                     0xFD, 0x7E, 0xA0, 0x08}));
  EXPECT_EQ(b.loc, 0xA008);
  EXPECT_EQ(findName(b.names, "L")->value, 0xA002);
  EXPECT_EQ(b.lineAfter, 7);  // line numbers are the compiler's
}

TEST(Blocks, PseudoOpcodesRefusedInBlocks) {
  struct Case {
    AsmMode mode;
    const char* line;
    const char* message;  // "" if allowed
  } cases[] = {
      {AsmMode::pascalBlock, " END", "Pseudo-Opcode END hier nicht erlaubt"},
      {AsmMode::pascalBlock, " ORG 1", "Pseudo-Opcode ORG hier nicht erlaubt"},
      {AsmMode::pascalBlock, " IF 1", "Pseudo-Opcode IF hier nicht erlaubt"},
      {AsmMode::pascalBlock, " INCL X",
       "Pseudo-Opcode INCL hier nicht erlaubt"},
      {AsmMode::pascalBlock, " VARD 1",
       "Pseudo-Opcode VARD hier nicht erlaubt"},
      {AsmMode::pascalBlock, "V VS 1", "Pseudo-Opcode VS hier nicht erlaubt"},
      {AsmMode::pascalBlock, "V RMB 1", "Pseudo-Opcode RMB hier nicht erlaubt"},
      {AsmMode::pascalBlock, " DB 1", ""},
      {AsmMode::basicBlock, " ENDIF", "Pseudo-Opcode ENDIF hier nicht erlaubt"},
      {AsmMode::basicBlock, "V VS 1", ""},
      {AsmMode::basicBlock, " VARD $60", ""},
      {AsmMode::basicBlock, " LISTP", ""},
  };
  for (const Case& c : cases) {
    Block b;
    b.run(c.mode, std::string("ASSEMBLER\r\n") + c.line + "\r\n ENDASS\r\n");
    EXPECT_EQ(b.r.errorBlock.line[5], c.message) << c.line;
  }
}

TEST(Blocks, BasicBlockTakesTypeMarksAndTheProgramsVariables) {
  Block b;
  enterName(b.names, "A%", kKindVariable1, 0x0044);
  enterName(b.names, "TEXT12345", kKindVariable3, 0x0046);
  enterName(b.names, "LONGNAME$", kKindVariable3, 0x0048);
  b.run(AsmMode::basicBlock,
        "ASSEMBLER\r\n LDD A%\r\n LDX #LONGNAMES$\r\nBUF VS 4\r\n"
        " LDY #BUF\r\n ENDASS\r\n");
  ASSERT_TRUE(b.r.noError) << b.r.errorBlock.line[5];
  EXPECT_EQ(imageBytes(b.img),
            (std::vector<uint8_t>{0xDC, 0x44, 0xCE, 0x00, 0x48, 0x18, 0xCE,
                                  0x00, 0x50}));
  EXPECT_EQ(b.vars, 0x0054);
  EXPECT_EQ(findName(b.names, "BUF")->kind, kKindLabel);
}

TEST(Blocks, ANameOfTheCompilerCannotBeALabelAgain) {
  Block b;
  enterName(b.names, "COUNT", kKindLabel, 0x0042);
  b.run(AsmMode::pascalBlock, "ASSEMBLER\r\nCOUNT NOP\r\n ENDASS\r\n");
  EXPECT_EQ(b.r.errorBlock.line[5], "Label COUNT bereits deklariert");
  // the label is entered at the line's end: the error stands in its line
  EXPECT_EQ(b.r.errorBlock.line[0], "Fehler in Zeile : 2");
  EXPECT_EQ(b.r.errorBlock.line[4], "COUNT NOP");
}

}  // namespace
