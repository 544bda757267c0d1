// The code of small programs, byte for byte.
#include <gtest/gtest.h>

#include "support.h"

namespace {
const std::string kStart = "30 09 6F 00 09 8C 00 7F 26 F8 ";

struct Case {
  const char* what;
  const char* program;
  std::string bytes;
};
}  // namespace

TEST(PascalCode, WholePrograms) {
  const Case cases[] = {
      {"empty program", "PROGRAM p; BEGIN END.", kStart + "30 FF 00 7E C7 39"},
      {"word assignment without a push between load and store; the main "
       "program's frame is reserved without writing into the cleared memory",
       "PROGRAM p; VAR a, b : INTEGER; BEGIN a := b END.",
       kStart + "30 8F 83 00 04 8F 35 30 FF 00 7E FC 00 7E C3 00 02 8F 3C FE "
                "00 7E EE 00 18 38 CD EF 00 38 38 C7 39"},
      {"an integer narrowed into a byte",
       "PROGRAM p; VAR x : BYTE; BEGIN x := 300 END.",
       kStart + "30 8F 83 00 01 8F 35 30 FF 00 7E FE 00 7E 3C CE 01 2C 3C 32 "
                "32 38 A7 00 32 C7 39"},
      {"string literal stored with the variable's capacity",
       "PROGRAM p; VAR s : STRING; BEGIN s := 'Hallo' END.",
       kStart + "30 8F 83 00 15 8F 35 30 FF 00 7E FE 00 7E 3C CE A0 23 3C BD "
                "80 96 7E A0 29 05 48 61 6C 6C 6F CE 00 14 3C BD 80 99 30 C6 "
                "15 3A 35 C7 39"},
      {"byte FOR loop",
       "PROGRAM p; VAR i : BYTE; BEGIN FOR i := 1 TO 10 DO ; END.",
       kStart + "30 8F 83 00 01 8F 35 30 FF 00 7E FE 00 7E 3C 86 01 36 32 38 "
                "A7 00 86 0A 36 FE 00 7E A6 00 30 A1 00 23 03 7E A0 3B FE 00 "
                "7E A6 00 4C A7 00 7E A0 28 33 32 C7 39"},
      {"word FOR loop downwards",
       "PROGRAM p; VAR i : INTEGER; BEGIN FOR i := 300 DOWNTO 1 DO END.",
       kStart + "30 8F 83 00 02 8F 35 30 FF 00 7E FE 00 7E 3C CE 01 2C 18 38 "
                "CD EF 00 86 01 36 5F 37 FE 00 7E EC 00 30 1A A3 00 2C 03 7E "
                "A0 41 FE 00 7E EC 00 83 00 01 ED 00 7E A0 2B 38 38 C7 39"},
      {"IF with ELSE",
       "PROGRAM p; VAR b : BOOLEAN; BEGIN IF b THEN b := FALSE ELSE b := TRUE "
       "END.",
       kStart + "30 8F 83 00 01 8F 35 30 FF 00 7E FE 00 7E A6 00 36 33 5D 26 "
                "03 7E A0 30 FE 00 7E 3C 86 00 36 32 38 A7 00 7E A0 3B FE 00 "
                "7E 3C 86 01 36 32 38 A7 00 32 C7 39"},
      {"WHILE", "PROGRAM p; VAR b : BOOLEAN; BEGIN WHILE b DO END.",
       kStart + "30 8F 83 00 01 8F 35 30 FF 00 7E FE 00 7E A6 00 36 33 5D 26 "
                "03 7E A0 25 7E A0 15 32 C7 39"},
      {"CASE on a CHAR",
       "PROGRAM p; VAR c : CHAR; BEGIN CASE c OF 'A', 'B': c := 'X'; 'C': ; "
       "END END.",
       kStart + "30 8F 83 00 01 8F 35 30 FF 00 7E FE 00 7E A6 00 36 32 81 42 "
                "27 07 81 41 27 03 7E A0 35 FE 00 7E 3C 86 58 36 32 38 A7 00 "
                "7E A0 3F 81 43 27 03 7E A0 3F 7E A0 3F 32 C7 39"},
      {"a procedure and the jump over it",
       "PROGRAM p; PROCEDURE q; BEGIN END; BEGIN q END.",
       kStart + "7E A0 16 18 38 38 FF 00 7C 18 6E 00 30 FF 00 7E 18 FE 00 7C "
                "30 FF 00 7C 18 3C BD A0 0D C7 39"},
      {"FORWARD: both early calls get the locals size 4",
       "PROGRAM f;\nPROCEDURE p(x: INTEGER); FORWARD;\nPROCEDURE q; BEGIN "
       "p(1); p(2) END;\nPROCEDURE p(x: INTEGER); VAR a, b: INTEGER; BEGIN "
       "END;\nBEGIN p(3) END.",
       kStart + "7E A0 59 7E A0 4B 30 8F 83 00 04 8F 35 86 01 36 5F 37 18 FE "
                "00 7C 30 FF 00 7C 18 3C BD A0 0D 30 8F 83 00 04 8F 35 86 02 "
                "36 5F 37 18 FE 00 7C 30 FF 00 7C 18 3C BD A0 0D 18 38 38 FF "
                "00 7A 18 6E 00 18 38 38 FF 00 7C 30 C6 06 3A 35 18 6E 00 30 "
                "FF 00 7E 3C 3C 86 03 36 5F 37 18 FE 00 7C 30 FF 00 7C 18 3C "
                "BD A0 4B C7 39"},
      {"interrupt procedure 7",
       "PROGRAM p; INTERRUPT PROCEDURE tick 7; BEGIN END; BEGIN tick END.",
       kStart + "7E A0 1A CE FF F0 3C CE A0 19 3C BD 81 14 39 3B 30 FF 00 7E "
                "BD A0 0D C7 39"},
      {"label and GOTO", "PROGRAM p; LABEL 10; BEGIN 10: GOTO 10 END.",
       kStart + "30 FF 00 7E 7E A0 0E C7 39"},
      {"TRON and TROFF", "PROGRAM p; BEGIN TRON; TROFF END.",
       kStart + "30 FF 00 7E 87 C7 C7 39"},
      {"a real constant", "PROGRAM p; VAR r : REAL; BEGIN r := 1.0 END.",
       kStart + "30 8F 83 00 04 8F 35 30 FF 00 7E FE 00 7E 3C CE 00 01 3C CE "
                "40 00 3C C6 04 BD 80 42 38 38 C7 39"},
  };
  for (const Case& c : cases) EXPECT_EQ(codeOf(c.program), c.bytes) << c.what;
}

// Pieces of the code of a program: each must appear in it.
TEST(PascalCode, Sequences) {
  const Case cases[] = {
      {"REPEAT with one BEQ back",
       "PROGRAM p; VAR i : INTEGER; BEGIN REPEAT i := i + 1 UNTIL i = 10 END.",
       "30 EC 02 A3 00 38 38 27 03 5F 20 02 C6 01 37 33 5D 27 C6"},
      {"a byte widened for an addition",
       "PROGRAM p; VAR i : INTEGER; b : BYTE; BEGIN i := b + 1 END.",
       "A6 00 36 5F 37 86 01 36 5F 37 38 8F 30 E3 00 ED 00 38 18 38 CD EF 00"},
      {"characters compare unsigned",
       "PROGRAM p; VAR c : CHAR; ok : BOOLEAN; BEGIN ok := c < 'A' END.",
       "A6 00 36 86 41 36 30 A6 01 A0 00 38 25 03 5F 20 02 C6 01 37"},
      {"integers compare signed",
       "PROGRAM p; VAR i : INTEGER; ok : BOOLEAN; BEGIN ok := i < 0 END.",
       "86 00 36 5F 37 30 EC 02 A3 00 38 38 2D 03"},
      {"two indexes with low bounds and scales",
       "PROGRAM p; VAR a : ARRAY [1..4] OF ARRAY [1..5] OF INTEGER;\n"
       "BEGIN a[2, 3] := 0 END.",
       "86 02 36 86 00 36 CE 00 01 3C 30 EC 02 A3 00 ED 02 38 CE 00 0A 3C BD "
       "80 0F 38 8F 30 E3 00 ED 00 86 03 36 86 00 36 CE 00 01 3C 30 EC 02 A3 "
       "00 ED 02 38 38 8F 05 8F 8F 30 E3 00 ED 00"},
      {"a set constructor with an element, a range and an element",
       "PROGRAM p; VAR s : SET OF BYTE; BEGIN s := [1, 3..5, 7] END.",
       "C6 10 CE 00 00 3C 5A 26 FC 86 01 36 BD 80 C6 86 03 36 86 05 36 BD 80 "
       "C9 86 07 36 BD 80 C6 C6 20 BD 80 42"},
      {"set intersection",
       "PROGRAM p; VAR s : SET OF BYTE; BEGIN s := s * [1] END.",
       "86 01 36 BD 80 C6 BD 80 BA C6 20 BD 80 42"},
      {"a record field",
       "PROGRAM p; VAR r : RECORD a, b : INTEGER END; BEGIN r.b := 1 END.",
       "FE 00 7E 8F C3 00 02 8F 3C 86 01 36 5F 37 38 18 38 CD EF 00"},
      {"a pointer dereferenced",
       "PROGRAM p; VAR q : ^INTEGER; BEGIN q^ := 5 END.",
       "FE 00 7E EE 00 3C 86 05 36 5F 37 38 18 38 CD EF 00"},
      {"a string index counts from the length byte",
       "PROGRAM p; VAR s : STRING; c : CHAR; BEGIN c := s[1] END.",
       "86 01 36 86 00 36 38 8F 30 E3 00 ED 00 38 A6 00 36"},
      {"a STRING value parameter goes through entry 78",
       "PROGRAM p; PROCEDURE w(s : STRING); BEGIN END; BEGIN w('AB') END.",
       "02 41 42 BD 80 EA 18 FE 00 7C"},
      {"a STRING function's epilogue calls entry 79",
       "PROGRAM p; FUNCTION f : STRING; BEGIN f := 'AB' END; BEGIN END.",
       "18 38 38 FF 00 7C BD 80 ED 18 6E 00"},
      {"a function call reserves its result",
       "PROGRAM p; VAR i : INTEGER; FUNCTION f(x : INTEGER) : INTEGER;\n"
       "BEGIN f := x END; BEGIN i := f(2) END.",
       "3C 86 02 36 5F 37 18 FE 00 7C 30 FF 00 7C 18 3C BD A0 0D 38 18 38 CD"},
      {"the function result lies above its frame",
       "PROGRAM p; FUNCTION f(x : INTEGER) : INTEGER; VAR y : BYTE;\n"
       "BEGIN f := x END; BEGIN END.",
       "FC 00 7C C3 00 03 8F 3C FE 00 7C EE 00"},
      {"EXIT from an enclosing procedure",
       "PROGRAM p; PROCEDURE a; VAR x : INTEGER;\n"
       "PROCEDURE b; BEGIN EXIT(a) END; BEGIN b END; BEGIN END.",
       "FE 00 7C 09 09 09 09 35 18 38 38 FF 00 7C 38 18 6E 00"},
      {"EXIT from a STRING function ends it through entry 79",
       "PROGRAM p; FUNCTION f : STRING; BEGIN f := 'A'; EXIT(f) END;\n"
       "BEGIN END.",
       "FE 00 7C 09 09 09 09 35 18 38 38 FF 00 7C BD 80 ED 18 6E 00"},
      {"a byte FOR loop to 255 ends where the carry shows the wrap",
       "PROGRAM p; VAR i : BYTE; BEGIN FOR i := 250 TO 255 DO END.",
       "FE 00 7E A6 00 8B 01 25 05 A7 00 7E"},
      {"a byte FOR loop down to its variable limit ends at the wrap too",
       "PROGRAM p; VAR i, n : BYTE; BEGIN FOR i := 9 DOWNTO n DO END.",
       "FE 00 7E A6 01 80 01 25 05 A7 01 7E"},
      {"a word FOR loop to a variable limit ends where the sign overflows",
       "PROGRAM p; VAR i, n : INTEGER; BEGIN FOR i := 1 TO n DO END.",
       "FE 00 7E EC 02 C3 00 01 29 05 ED 02 7E"},
      {"a word FOR loop down to -32768 ends there",
       "PROGRAM p; VAR i : INTEGER; BEGIN FOR i := 0 DOWNTO -32768 DO END.",
       "FE 00 7E EC 00 83 00 01 29 05 ED 00 7E"},
      {"SIZEOF of a STRING",
       "PROGRAM p; VAR i : INTEGER; s : STRING; BEGIN i := SIZEOF(s) END.",
       "CE 00 15 18 38 CD EF 00"},
      {"a VAR parameter is reached through its address",
       "PROGRAM p; PROCEDURE q(VAR x : INTEGER); BEGIN x := 1 END; BEGIN END.",
       "FE 00 7C EE 00 3C 86 01 36 5F 37"},
      {"a one-byte element is widened below the set for IN",
       "PROGRAM p; VAR c : CHAR; ok : BOOLEAN; BEGIN ok := c IN ['A'] END.",
       "A6 00 36 5F 37 C6 10"},
      {"predefined routines call their runtime entries",
       "PROGRAM p; VAR r : REAL; BEGIN WRITEINT(1, 2); r := SIN(r); WRITELN "
       "END.",
       "5F 37 86 02 36 5F 37 BD 80 24"},
      {"CHR and ORD only convert the type",
       "PROGRAM p; VAR c : CHAR; BEGIN c := CHR(65) END.", "86 41 36 BD 80 E4"},
      {"an inline assembler block sees the variables",
       "PROGRAM p; VAR a, b : INTEGER;\nBEGIN\nASSEMBLER\n  TSX\n  LDD b,X\n"
       "  STD a,X\nENDASS\nEND.",
       "30 FF 00 7E 30 EC 00 ED 02 38 38 C7 39"},
  };
  for (const Case& c : cases) {
    std::string code = codeOf(c.program);
    EXPECT_NE(code.find(c.bytes), std::string::npos)
        << c.what << "\n  code: " << code << "\n  want: " << c.bytes;
  }
}

TEST(PascalCode, LongRepeatBodyJumpsBack) {
  std::string body;
  for (int i = 0; i < 10; ++i) body += "i := i + 1; ";
  std::string code = codeOf("PROGRAM p; VAR i : INTEGER; BEGIN REPEAT " + body +
                            "UNTIL i = 10 END.");
  EXPECT_NE(code.find("33 5D 26 03 7E A0 15 38 C7 39"), std::string::npos)
      << code;
}

TEST(PascalCode, CodeStartsAtTheCodeSetting) {
  PascalOptions o;
  o.code = 0xB000;
  o.runtime = 0x9000;
  PascalResult r = compilePascalText("PROGRAM p; BEGIN WRITELN END.", o);
  ASSERT_TRUE(r.noError);
  EXPECT_EQ(r.image.start, 0xB000);
  EXPECT_EQ(hexBytes(imageBytes(r.image), 14, 3), "BD 90 1E");
}
