// The code of small programs, byte for byte.
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct Case {
  const char* what;
  const char* program;
  const char* bytes;
};

}  // namespace

TEST(BasicCode, EmptyProgramIsStartAndEndCode) {
  BasicResult r = compileText("");
  ASSERT_TRUE(r.noError) << errorOf(r);
  EXPECT_EQ(hexBytes(imageBytes(r.image)),
            "BF 00 40 30 09 6F 00 09 8C 00 42 26 F8 CC A0 18 FD 00 42 "
            "BE 00 40 C7 39");
  EXPECT_EQ(r.image.start, 0xA000);
  EXPECT_EQ(r.messages.line[0], "0 Fehler   Codedatei mit 24 Bytes erzeugt");
  EXPECT_EQ(r.messages.line[3],
            "Monitor-Var: 48     Basic-Var: 20     freier Stack: 955");
}

TEST(BasicCode, AddrOfADataLabelIsItsBoardAddress) {
  BasicResult r = compileText("T: DATA 1, 2\nA%=ADDR(T)");
  ASSERT_TRUE(r.noError) << errorOf(r);
  std::vector<uint8_t> b = imageBytes(r.image);
  // DATA behind the end code at $A01D.
  EXPECT_EQ(hexBytes(b, 19, 5), "CE A0 1D DF 44");
}

TEST(BasicCode, Statements) {
  const Case cases[] = {
      {"integer addition takes the PSHX back", "A%=0:B%=0:C%=A%+B%",
       "CE 00 00 DF 44 CE 00 00 DF 46 DE 44 3C DE 46 8F 30 E3 00 ED 00 38 DF "
       "48"},
      {"integer subtraction", "A%=A%-1",
       "DE 44 3C CE 00 01 3C 30 EC 02 A3 00 ED 02 38 38 DF 44"},
      {"a leading minus negates the number", "A%=-5+A%",
       "CE FF FB 3C DE 44 8F 30 E3 00 ED 00 38 DF 44"},
      {"a leading minus negates the first term", "A%=-A%+5",
       "DE 44 8F 43 53 8F 08 3C CE 00 05 8F 30 E3 00 ED 00 38 DF 44"},
      {"40000 is pushed as $9C40", "A%=40000", "CE 9C 40 DF 44"},
      {"integer comparison", "A%=A%<2",
       "DE 44 3C CE 00 02 3C 30 EC 02 1A A3 00 2D 04 4F 5F 20 03 CC 00 01 ED "
       "02 38 38 DF 44"},
      {"real assignment of a constant", "X=1",
       "CE 00 44 3C CE 00 01 3C CE 40 00 8F 18 38 38 ED 00 1A EF 02"},
      {"real comparison", "X=X>0",
       "CE 00 44 3C DE 46 3C DE 44 3C CE 00 00 3C CE 00 00 3C BD 80 8A 2E 06 "
       "CE 00 00 3C 20 07 CE 00 01 3C CE 40 00 8F 18 38 38 ED 00 1A EF 02"},
      {"string literal", "S$=\"AB\"",
       "CE 00 44 3C CE A0 21 3C BD 80 96 7E A0 24 02 41 42 CE 00 14 3C BD 80 "
       "99"},
      {"END and STOP", "END:STOP", "BE 00 40 C7 39 07 84 7F 06 CF"},
      {"GOTO a line number before and after", "10 GOTO 10:GOTO 20\n20 RETURN",
       "7E A0 13 7E A0 19 39"},
      {"GOSUB a label", "GOSUB SUB\nSUB: RETURN", "BD A0 16 39"},
      {"IF THEN ELSE on one line: integers compare as reals",
       "IF A%=1 THEN B%=1 ELSE B%=2",
       "DE 44 3C BD 80 60 CE 00 01 3C CE 40 00 3C BD 80 8A 27 06 CE 00 00 3C "
       "20 07 CE 00 01 3C CE 40 00 3C BD 80 1B 38 8F 5D 26 03 7E A0 47 CE 00 "
       "01 DF 46 7E A0 4C CE 00 02 DF 46"},
      {"WHILE", "WHILE A%<1\nWEND",
       "DE 44 3C BD 80 60 CE 00 01 3C CE 40 00 3C BD 80 8A 2D 06 CE 00 00 3C "
       "20 07 CE 00 01 3C CE 40 00 3C BD 80 1B 38 8F 5D 26 03 7E A0 42 7E A0 "
       "13"},
      {"REPEAT", "REPEAT:UNTIL K$=\"\"",
       "CE 00 44 3C BD 80 96 CE A0 24 3C BD 80 96 7E A0 25 00 BD 80 A5 27 05 "
       "CE 00 00 20 03 CE 00 01 8F 5D 26 03 7E A0 13"},
      {"integer FOR", "FOR I%=1 TO 10:NEXT I%",
       "CE 00 01 DF 44 CE 00 0A DF 46 CE 00 01 DF 48 FC 00 44 1A B3 00 46 07 "
       "7D 00 48 2A 02 88 08 06 2F 03 7E A0 43 FC 00 44 F3 00 48 FD 00 44 7E "
       "A0 25"},
      {"integer FOR to a variable limit ends where the step overflows",
       "FOR I%=1 TO L%:NEXT I%",
       "CE 00 01 DF 44 DE 46 DF 48 CE 00 01 DF 4A FC 00 44 1A B3 00 48 07 "
       "7D 00 4A 2A 02 88 08 06 2F 03 7E A0 44 FC 00 44 F3 00 4A 29 06 FD 00 "
       "44 7E A0 24"},
      {"integer FOR whose last step could pass 32767",
       "FOR I%=0 TO 32767 STEP 100:NEXT I%",
       "CE 00 00 DF 44 CE 7F FF DF 46 CE 00 64 DF 48 FC 00 44 1A B3 00 46 07 "
       "7D 00 48 2A 02 88 08 06 2F 03 7E A0 45 FC 00 44 F3 00 48 29 06 FD 00 "
       "44 7E A0 25"},
      {"real FOR with STEP", "FOR X=0 TO 1 STEP 0.5:NEXT",
       "CE 00 00 3C CE 00 00 DF 44 38 DF 46 CE 00 01 3C CE 40 00 DF 48 38 DF "
       "4A CE 00 00 3C CE 40 00 DF 4C 38 DF 4E DE 46 3C DE 44 3C DE 4A 3C DE "
       "48 3C BD 80 8A 07 7D 00 4C 2A 02 88 08 06 2F 03 7E A0 71 DE 46 3C DE "
       "44 3C DE 4E 3C DE 4C 3C BD 80 51 30 EC 00 FD 00 44 EC 02 FD 00 46 7E "
       "A0 3D"},
      {"ON GOTO", "ON K% GOTO 1,2\n1 END\n2 END",
       "DE 44 3C 38 09 26 03 7E A0 23 09 26 03 7E A0 28 BE 00 40 C7 39 BE 00 "
       "40 C7 39"},
      {"ON GOSUB", "ON K% GOSUB 1\n1 RETURN",
       "DE 44 3C 38 09 26 06 BD A0 20 7E A0 20 39"},
      {"DEF and its call", "DEF F(X)=X\nY=F(3)",
       "7E A0 31 30 EC 02 FD 00 44 EC 04 FD 00 46 DE 46 3C DE 44 3C 30 32 33 "
       "ED 06 32 33 ED 08 39 CE 00 48 3C CE 00 02 3C CE 60 00 3C BD A0 16 38 "
       "8F 18 38 38 ED 00 1A EF 02"},
      {"integer array element, one dimension, shifts only", "DIM A%(5):A%(2)=7",
       "CE 00 02 8F 05 C3 00 44 8F 3C CE 00 07 8F 38 ED 00"},
      {"INC and DEC", "INC C%:DEC C%,300",
       "DE 44 08 DF 44 DC 44 83 01 2C DD 44"},
      {"POKE and CALL", "POKE $1000,1:CALL $B600",
       "CE 10 00 3C CE 00 01 8F 38 E7 00 CE B6 00 AD 00"},
      {"PRINT a number with the default format and a line end", "PRINT A",
       "DE 46 3C DE 44 3C CE 00 01 3C 3C 3C BD 80 27 BD 80 1E"},
      {"PRINT with width and decimals, no line end", "PRINT A\\8\\2;",
       "DE 46 3C DE 44 3C CE 00 02 3C CE 00 08 3C CE 00 02 3C BD 80 27"},
      {"PRINT SPC", "PRINT SPC(3)",
       "CE 00 03 3C 31 33 5D 27 0A 5A 37 C6 20 37 BD 80 21 20 F2 BD 80 1E"},
      {"GET", "GET K$", "CE 00 44 3C BD 80 33 33 86 01 38 ED 00"},
      {"TRON, TROFF, RETURNI", "TRON:TROFF:RETURNI", "87 C7 3B"},
      {"ADDR of a label", "L: A%=ADDR(L)", "CE A0 13 DF 44"},
      {"CHR$ without parentheses", "S$=CHR$ 65",
       "CE 00 44 3C CE 00 41 3C 32 86 01 36 CE 00 14 3C BD 80 99"},
      {"SGN", "X=SGN(Y)",
       "CE 00 44 3C DE 4A 3C DE 48 3C 30 EC 00 27 09 84 C0 5F ED 00 4F 5C ED "
       "02 38 8F 18 38 38 ED 00 1A EF 02"},
  };
  for (const Case& c : cases) EXPECT_EQ(bodyOf(c.program), c.bytes) << c.what;
}
