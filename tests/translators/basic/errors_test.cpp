// Every message of the compiler through a small program.
#include <gtest/gtest.h>

#include "support.h"
#include "support/error_line.h"

namespace {

struct Case {
  const char* program;
  const char* message;
  uint16_t code = 0xA000;
};

void expectMessages(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    BasicResult r = compileText(c.program, c.code);
    EXPECT_FALSE(r.noError) << c.program;
    EXPECT_EQ(errorOf(r), c.message) << c.program;
  }
}

}  // namespace

// An error found at the line end that ends its statement stands in that
// statement's line, which the window shows last.
TEST(BasicErrors, ErrorsAtALineEndStandInTheirLine) {
  const ErrorLineCase cases[] = {
      {"A%=1\nB%=A%+\nC%=2\n", "Zahl/Funktion erwartet", 2, "B%=A%+"},
      {"A%=1\nFOR I%=1 TO 2\nPRINT I%\n\n", "NEXT erwartet", 3, "PRINT I%"},
      {"IFL A%=1\nTHEN\nB%=1\n", "ENDIF erwartet", 3, "B%=1"},
      {"PRINT 1\nX=\n", "Zahl/Funktion erwartet", 2, "X="},
  };
  for (const ErrorLineCase& c : cases) {
    BasicResult r = compileText(c.text);
    ASSERT_FALSE(r.noError) << c.text;
    expectErrorLine(r.messages, r.errorLine, c);
  }
}

TEST(BasicErrors, ScannerAndExpectedTokens) {
  expectMessages({
      {"A%=$G", "Hexziffer erwartet"},
      {"A%=$10000", "Hexzahl zu gro\xE1"},
      {"POKE 1 2", "Komma erwartet"},
      {"X=SIN 1", "Klammerauf erwartet"},
      {"A%=(1", "Klammerzu erwartet"},
      {"LOOP :", "Gleichheitszeichen erwartet"},
  });
}

TEST(BasicErrors, NamesDimAndData) {
  expectMessages({
      {"GOTO 1.5", "Labelname erwartet"},
      {"RESTORE 100", "Labelname erwartet"},
      {"100 PRINT\n100 PRINT", "Zeilennummer doppelt"},
      {"L:\nL:", "Label bereits belegt"},
      {"D: DATA 1\nD: DATA 2", "Data-Label bereits belegt"},
      {"DIM 5", "Variablenname erwartet"},
      {"A=1\nDIM A(5)", "Variablenname bereits verwendet"},
      {"DIM A 5", "( erwartet"},
      {"DIM A(1.5)", "positive Integer-Zahl erwartet"},
      {"DIM A(1,2,3,4)", "Klammerzu erwartet"},
      {"STRLENGTH 0", "Zahl zwischen 1 und 255 erwartet"},
      {"STRLENGTH 256", "Zahl zwischen 1 und 255 erwartet"},
      {"DATA -\"A\"", "Konstante erwartet"},
      {"DATA X", "Konstante erwartet"},
      {"DATA \"AB\nX=1", "\" erwartet"},
  });
}

TEST(BasicErrors, Expressions) {
  expectMessages({
      {"DIM A(3)\nX=A", "( erwartet"},
      {"X=F(3)\nDEF F(X)=X", "\"(\" verboten"},
      {"DIM A(3)\nX=A(1", "\")\" erwartet"},
      {"DIM M(2,2)\nX=M(1)", "Komma erwartet"},
      {"A%=S$", "Stringvariable verboten"},
      {"X=S$", "Stringvariable verboten"},
      {"A%=-40000", "Integerzahl zu gro\xE1"},
      {"A%=1.5", "Zahl/Funktion erwartet"},
      {"A%=70000", "Zahl/Funktion erwartet"},
      {"X=3*-2", "Zahl/Funktion erwartet"},
      {"X%=SGN(A)", "Zahl/Funktion erwartet"},
      {"X%=VAL(S$)", "Zahl/Funktion erwartet"},
      {"X=AWAITED(1)", "Zahl/Funktion erwartet"},
      {"X=CHR$(1)", "Zahl/Funktion erwartet"},
      {"S$=1", "String erwartet"},
      {"S$=LEN(S$)", "String erwartet"},
      {"IF -A<0 THEN X=1", "Bedingung erwartet"},
      {"IF S$ THEN X=1", "Vergleichsoperator erwartet"},
      {"S$=\"AB", "\" erwartet"},
  });
}

TEST(BasicErrors, Statements) {
  expectMessages({
      {"LET 5=3", "Zuweisung erwartet"},
      {"IF (A+1)*2>5 THEN X=1", "THEN erwartet"},
      {"IFL A THEN\nX=1", "ENDIF erwartet"},
      {"WHILE A\nX=1", "WEND erwartet"},
      {"REPEAT\nX=1", "UNTIL erwartet"},
      {"FOR S$=1 TO 2", "Zahlvariable erwartet"},
      {"FOR I=1 STEP 2", "TO erwartet"},
      {"FOR I=1 TO 2\nX=1", "NEXT erwartet"},
      {"FOR I=1 TO 2\nNEXT J", "NEXT I erwartet"},
      {"FOR I%=1 TO 2\nNEXT I", "NEXT I% erwartet"},
      {"ON 1 GOTO 10", "Variable erwartet"},
      {"ON K% RETURN", "GOTO/GOSUB erwartet"},
      {"TO", "TO ohne FOR"},
      {"STEP", "STEP ohne FOR"},
      {"NEXT", "NEXT ohne FOR"},
      {"WEND", "WEND ohne WHILE"},
      {"UNTIL A", "UNTIL ohne REPEAT"},
      {"ELSE", "unbekanntes Zeichen"},
      {"PRINT (A)", "unbekanntes Zeichen"},
      {"PRINT A,B", "unbekanntes Zeichen"},
      {"SLEEP", "unbekanntes Zeichen"},
      {"X=1:5", "unbekanntes Zeichen"},
  });
}

TEST(BasicErrors, InputOutputAndBoardStatements) {
  expectMessages({
      {"INPUT 5", "Variablenname erwartet"},
      {"INPUT \"WERT\";5", "Variablenname erwartet"},
      {"GET A", "Stringvariable erwartet"},
      {"READ 5", "read: Variablenname erwartet"},
      {"INC A", "Integer-Variable erwartet"},
      {"INC A%(1)", "Keine Dim-Variable erlaubt"},
      {"DIM A%(2)\nINC A%", "keine DIM-Variable erlaubt"},
      {"INC C%,-1", "Integerkonstante erwartet"},
      {"SETCLOCK T", "Integer-Feld erwartet"},
      {"SETCLOCK T%", "ARRAY T% unbekannt"},
      {"GOTOXY 1", "Komma erwartet"},
  });
}

TEST(BasicErrors, DriverAndFunctions) {
  expectMessages({
      {"INCLUDE X", " \" erwartet"},
      {"INCLUDE \"X", " \" erwartet"},
      {"INCLUDE \"X.BAS\"", "Includefile X.BAS nicht gefunden"},
      {"ASSEMBLER ; Kommentar", "neue Zeile erwartet"},
      {"ASSEMBLER\n NOP\n END\n ENDASS\nPRINT 1",
       "Pseudo-Opcode END hier nicht erlaubt"},
      {"GOTO X", "X nicht deklariert"},
      {"GOTO B\nGOTO A", "B nicht deklariert"},
      {"A%=ADDR(LOOP)\nLOOP: END", "Bezeichner noch nicht benutzt"},
      {"DEF 5", "Funktionsname erwartet"},
      {"DEF F(X)=X\nDEF F(Z)=Z", "Funktionsname bereits vergeben"},
      {"DEF F(5)=1", "Parametername erwartet"},
  });
  // an inline block that the text's end closes ends the program there
  EXPECT_EQ(bodyOf("A%=1\nASSEMBLER\n NOP"), "CE 00 01 DF 44 01");
}

// What the compiler refuses so that no program can break itself.
TEST(BasicErrors, MixedNamesAndLimits) {
  std::string gosub33 = "ON K% GOSUB 1";
  for (int i = 0; i < 32; ++i) gosub33 += ",1";
  std::string gosub32 = "ON K% GOSUB 1";
  for (int i = 0; i < 31; ++i) gosub32 += ",1";
  std::string nops = "ASSEMBLER\n";
  for (int i = 0; i < 150; ++i) nops += " NOP\n";
  nops += " ENDASS";
  std::string deep = "X=" + std::string(300, '(') + "1" + std::string(300, ')');
  expectMessages({
      {"L: END\nL=1", "Name L ist keine Variable"},
      {"L: END\nPRINT L", "Name L ist keine Variable"},
      {"DEF F(X)=X\nF=1", "Name F ist keine Variable"},
      {"D: DATA 1\nD=2", "Name D ist keine Variable"},
      {"A=1\nGOTO A", "Name A ist kein Sprungziel"},
      {"GOSUB A\nA=1", "Name A ist kein Sprungziel"},
      {"GOTO D\nD: DATA 1", "Name D ist kein Sprungziel"},
      {"DEF F(X)=X\nGOTO F", "Name F ist kein Sprungziel"},
      {"T: END\nRESTORE T", "Name T ist kein Data-Label"},
      {"LONGNAME10=1\nLONGNAME10$=\"ABC\"",
       "Name LONGNAME1 hat schon einen anderen Typ"},
      {"LONGNAME10$=\"A\"\nLONGNAME10%=1",
       "Name LONGNAME1 hat schon einen anderen Typ"},
      {gosub33.c_str(), "ON ... GOSUB mit mehr als 32 Labels"},
      {"DIM A(300)",
       "Variablenbereich \x81"
       "ber $03FF hinaus"},
      {"DIM A(200)\nDIM B%(100)",
       "Variablenbereich \x81"
       "ber $03FF hinaus"},
      {"DIM A(65535,65535,65535)",
       "Variablenbereich \x81"
       "ber $03FF hinaus"},
      {"PRINT", "Code im EEPROM-Bereich $B600..$B7FF", 0xB5EB},
      {"", "Code im EEPROM-Bereich $B600..$B7FF", 0xB600},
      {nops.c_str(), "Code im EEPROM-Bereich $B600..$B7FF", 0xB560},
      {deep.c_str(), "zu tief verschachtelt"},
  });
  EXPECT_TRUE(compileText(gosub32 + "\n1 RETURN").noError);
  // The variable area may fill the RAM up to $03FF.
  BasicResult full = compileText("DIM A%(477)");
  EXPECT_TRUE(full.noError) << errorOf(full);
  EXPECT_EQ(full.messages.line[3],
            "Monitor-Var: 48     Basic-Var: 976     freier Stack: -1");
}
