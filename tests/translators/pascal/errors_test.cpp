// Every error message of the compiler through small programs, with the
// line it is reported in.
#include <gtest/gtest.h>

#include "support.h"
#include "support/error_line.h"

namespace {

struct ErrorCase {
  const char* program;
  const char* message;
  int line;
};

void checkErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    PascalResult r = compileText(c.program);
    if (r.noError) {
      ADD_FAILURE() << "no error for: " << c.program;
      continue;
    }
    bool same =
        r.errorBlock.line[5] == c.message && r.errorLine == c.line &&
        r.errorBlock.line[0] == "Fehler in Zeile : " + std::to_string(c.line);
    EXPECT_TRUE(same) << "got \"" << r.errorBlock.line[5] << "\" in line "
                      << r.errorLine << ", want \"" << c.message
                      << "\" in line " << c.line << " for:\n"
                      << c.program;
  }
}

const char* const P = "PROGRAM p;\n";  // line 1 of most cases

std::string with(const char* rest) { return std::string(P) + rest; }

}  // namespace

TEST(PascalErrors, ScannerAndDriver) {
  checkErrors({
      {"PROGRAM p; {$X} BEGIN END.", "Option nicht definiert", 1},
      {"PROGRAM p; {$I DATEI.PAS} BEGIN END.", "Kommentar nicht geschlossen",
       1},
      {"PROGRAM p; {$I KEINE.PAS } BEGIN END.", "Include-Datei nicht gefunden",
       1},
      {"PROGRAM p; VAR s : STRING;\nBEGIN s := 'abc\nEND.",
       "String \x81"
       "berschreitet Zeilenende",
       2},
      {"BEGIN END.", "'PROGRAM' erwartet", 1},
      {"PROGRAM ; BEGIN END.", "'Bezeichner' erwartet", 1},
      {"PROGRAM p BEGIN END.", "';' erwartet", 1},
      {"PROGRAM p; BEGIN END", "'.' erwartet", 1},
  });
}

TEST(PascalErrors, Declarations) {
  std::string lines[] = {
      with("TYPE farbe = (ROT, GRUEN); VAR ROT : INTEGER; BEGIN END."),
      with("TYPE farbe = (ROT, GRUEN, ROT); BEGIN END."),
      with("CONST a = ; BEGIN END."),
      with("CONST a = b; BEGIN END."),
      with("CONST a = #'x'; BEGIN END."),
      with("CONST a = -'x'; BEGIN END."),
      with("VAR x : 5..1; BEGIN END."),
      with("VAR x : 0..256; BEGIN END."),
      with("VAR x : ARRAY [0..127] OF INTEGER; BEGIN END."),
      with("VAR x : ARRAY [CHAR] OF BYTE; BEGIN END."),
      with("VAR s : SET OF INTEGER; BEGIN END."),
      with("VAR r : RECORD a : INTEGER; a : BYTE END; BEGIN END."),
      with("TYPE t = PROCEDURE; BEGIN END."),
      with("VAR x : 1..STRING; BEGIN END."),
      with("VAR x : INTEGER; y : x..5; BEGIN END."),
      with("VAR x : 'a'..5; BEGIN END."),
      with("VAR x : 'ab'..'cd'; BEGIN END."),
      with("VAR x : NIL..5; BEGIN END."),
      with("VAR x : -'a'..'z'; BEGIN END."),
      with("VAR x : unbekannt; BEGIN END."),
      with("TYPE p = ^knoten; BEGIN END."),
      with("VAR x : ; BEGIN END."),
      with("VAR x : ARRAY [REAL] OF BYTE; BEGIN END."),
      with("VAR 5 : INTEGER; BEGIN END."),
      with("TYPE 5 = INTEGER; BEGIN END."),
      with("TYPE t INTEGER; BEGIN END."),
      with("VAR x : 1 5; BEGIN END."),
      with("VAR x : ARRAY 1..5 OF BYTE; BEGIN END."),
      with("VAR x : ARRAY [1..5 OF BYTE; BEGIN END."),
      with("VAR x : ARRAY [1..5] BYTE; BEGIN END."),
      with("LABEL x; BEGIN END."),
      with("LABEL 1 2; BEGIN END."),
      with("VAR a, a : INTEGER; BEGIN END."),
      with("TASK t; BEGIN END."),
  };
  checkErrors({
      {lines[0].c_str(), "Identifier doppelt", 2},
      {lines[1].c_str(), "Bezeichner doppelt", 2},
      {lines[2].c_str(), "als Konstante nicht erlaubt", 2},
      {lines[3].c_str(), "als Konstante nicht erlaubt", 2},
      {lines[4].c_str(), "Zahl erwartet", 2},
      {lines[5].c_str(), "falscher Wert", 2},
      {lines[6].c_str(), "Werte absteigend", 2},
      {lines[7].c_str(), "Indexbereich zu gro\xE1", 2},
      {lines[8].c_str(), "ARRAY zu gross", 2},
      {lines[9].c_str(), "ARRAY zu gross", 2},
      {lines[10].c_str(), "einfacher Typ erwartet", 2},
      {lines[11].c_str(), "Feld-Identifier doppelt", 2},
      {lines[12].c_str(), "Typ erwartet", 2},
      {lines[13].c_str(), "Typ nicht erlaubt", 2},
      {lines[14].c_str(), "Dieser Typ nicht erlaubt", 2},
      {lines[15].c_str(), "Typenkonflikt", 2},
      {lines[16].c_str(), "dieser Typ ist hier nicht erlaubt", 2},
      {lines[17].c_str(), "dieser Typ ist hier nicht erlaubt", 2},
      {lines[18].c_str(), "falscher Wert", 2},
      {lines[19].c_str(), "Bezeichner unbekannt", 2},
      {lines[20].c_str(), "Forward-Typdeklaration fehlt", 2},
      {lines[21].c_str(), "Typ erwartet", 2},
      {lines[22].c_str(), "Integer erwartet", 2},
      {lines[23].c_str(), "'Var-Bezeichner' erwartet", 2},
      {lines[24].c_str(), "'Typ-Bezeichner' erwartet", 2},
      {lines[25].c_str(), "'=' erwartet", 2},
      {lines[26].c_str(), "'..' erwartet", 2},
      {lines[27].c_str(), "'[' erwartet", 2},
      {lines[28].c_str(), "']' erwartet", 2},
      {lines[29].c_str(), "'OF' erwartet", 2},
      {lines[30].c_str(), "'Label-Zahl' erwartet", 2},
      {lines[31].c_str(), "';' erwartet", 2},
      {lines[32].c_str(), "Identifier doppelt", 2},
      {lines[33].c_str(), "'BEGIN' erwartet", 2},
  });
}

TEST(PascalErrors, Expressions) {
  const char* head =
      "PROGRAM p; VAR i : INTEGER; b : BYTE; c : CHAR; r : REAL;\n"
      "s : STRING; ok : BOOLEAN; m : SET OF CHAR; q : ^REAL;\n"
      "rec : RECORD x : INTEGER END;\nBEGIN\n";
  struct Case {
    const char* statement;
    const char* message;
  } cases[] = {
      {"i := ;", "Faktor erwartet"},
      {"i := zz;", "Bezeichner unbekannt"},
      {"i := INTEGER;", "Bezeichner nicht erlaubt"},
      {"i := WRITELN;", "Bezeichner unbekannt"},
      {"m := [i];", "falscher Typ"},
      {"m := ['a' 'b'];", "',' erwartet"},
      {"i := rec.y;", "Komponente unbekannt"},
      {"i := rec.;", "'Komponenten-Bezeichner' erwartet"},
      {"i := i / 2;", "Operation nicht erlaubt "},
      {"ok := ok OR (i OR i);", "Operation nicht erlaubt "},
      {"r := r DIV r;", "Operation nicht erlaubt"},
      {"r := r OR r;", "Operation nicht erlaubt"},
      {"m := m OR m;", "Operation nicht erlaubt"},
      {"s := 'AB' + 'CD';", "Operation f\x81r diesen Typ verboten"},
      {"ok := ok * ok;", "Rechnen mit diesem Typ nicht erlaubt"},
      {"ok := ok + ok;", "Operation f\x81r diesen Typ verboten"},
      {"ok := i IN i;", "Operation f\x81r diesen Typ verboten"},
      {"ok := m < m;", "Operation f\x81r Mengen nicht erlaubt"},
      {"ok := -TRUE;", " - nicht erlaubt "},
      {"ok := +ok;", "Rechnen mit diesem Typ nicht erlaubt"},
      {"IF i THEN;", " Boolean-Typ erwartet"},
      {"ok := NOT 5;", "Typenkonflikt"},
      {"r := r / 2;", "Typenkonflikt"},
      {"s := 'AB' + 'C';", "Typenkonflikt"},
      {"i := (i;", "')' erwartet"},
      {"i := s[c];", "Typenkonflikt"},
      {"i := s[1;", "']' erwartet"},
      {"WRITEINT(1 2);", "',' erwartet"},
      {"WRITEINT(1, 2;", "')' erwartet"},
      {"WRITELN(1);", "END erwartet"},
      {"i := BITAND;", "' ( ' erwartet"},
      {"i := SIZEOF(zz);", "Bezeichner unbekannt"},
      {"i := SIZEOF i;", "'(' erwartet"},
      {"r := SQRT(s);", "Typenkonflikt"},
      // a pointer's two bytes go only where two bytes are taken
      {"r := SQRT(q);", "Typenkonflikt"},
      {"r := q;", "Typenkonflikt"},
      {"b := q;", "Typenkonflikt"},
      {"i := ORD(q);", "Typenkonflikt"},
      {"READCLOCK(zz);", "Bezeichner unbekannt"},
      {"READCLOCK(NIL);", "Typ hier nicht erlaubt "},
  };
  std::vector<std::string> programs;
  std::vector<ErrorCase> errors;
  for (const Case& c : cases)
    programs.push_back(std::string(head) + c.statement + " END.");
  for (size_t i = 0; i < programs.size(); ++i)
    errors.push_back({programs[i].c_str(), cases[i].message, 5});
  checkErrors(errors);
}

TEST(PascalErrors, Statements) {
  const char* head =
      "PROGRAM p; VAR i : INTEGER; b : BYTE; c : CHAR; r : REAL;\n"
      "q : ^INTEGER; f : (ROT, GRUEN);\nLABEL 10, 20;\n"
      "PROCEDURE v(VAR x : INTEGER); BEGIN END;\n"
      "BEGIN\n";
  struct Case {
    const char* statement;
    const char* message;
    int line;
  } cases[] = {
      {"i := 1 THEN", "END erwartet", 6},
      {"DO", "Anweisung erwartet", 6},
      {"3.5", "Anweisung erwartet", 6},
      {"zz := 1", "Bezeichner unbekannt", 6},
      {"i = 1", "':=' erwartet", 6},
      {"INTEGER := 1", "Typ hier nicht erlaubt ", 6},
      {"NIL := 1", "Typ hier nicht erlaubt ", 6},
      {"IF TRUE i := 1", "'THEN' erwartet", 6},
      {"WHILE TRUE i := 1", "'DO' erwartet", 6},
      {"REPEAT i := 1 END", "UNTIL erwartet", 6},
      {"REPEAT i := 1 OF", "UNTIL erwartet", 6},
      {"FOR 1 := 1 TO 2 DO", "'Bezeichner' erwartet", 6},
      {"FOR zz := 1 TO 2 DO", "Bezeichner unbekannt", 6},
      {"FOR r := 1 TO 2 DO", "Integer erwartet", 6},
      {"FOR i := 1 UNTIL 2 DO", "TO/DOWNTO erwartet", 6},
      {"FOR i := 1 TO 2 i := 1", "'DO' erwartet", 6},
      {"CASE r OF END", "skalarer Typ erwartet", 6},
      {"CASE i OF 'a': END", "Zahl erwartet", 6},
      {"CASE c OF 1: END", "Char erwartet", 6},
      {"CASE c OF 'ab': END", "Char erwartet", 6},
      {"CASE c OF #x: END", "Zahl erwartet", 6},
      {"CASE f OF 1: END", "Aufzaehlwert erwartet", 6},
      {"CASE f OF BLAU: END", "Bezeichner unbekannt", 6},
      {"CASE q OF NIL: END", "nur konstante Werte erlaubt", 6},
      {"CASE i 1: END", "'OF' erwartet", 6},
      {"CASE i OF 1 i := 1 END", "':' erwartet", 6},
      {"CASE i OF 1: ; ELSE i := 2; i := 3 END", "'END' erwartet", 6},
      {"GOTO x", "'Label-Zahl' erwartet", 6},
      {"30: i := 1", "Label nicht definiert", 6},
      {"10 i := 1", "':' erwartet", 6},
      {"GOTO 30", "Label nicht deklariert", 6},
      {"GOTO 20", "Label nicht gesetzt", 6},
      {"FOR i := 1 TO 2 DO GOTO 10; 10: i := 1", "Goto unzul\x84ssig", 6},
      {"10: FOR i := 1 TO 2 DO GOTO 10", "Goto unzul\x84ssig", 6},
      {"MARK(i)", "Pointer-Typ erwartet", 6},
      {"RELEASE(INTEGER)", "Pointer-Typ erwartet", 6},
      {"EXIT p", "'(' erwartet", 6},
      {"EXIT(1)", "'Procedure/Function Bezeichner' erwartet", 6},
      {"EXIT(i)", "Function/Procedure unbekannt", 6},
      {"EXIT(WRITELN)", "bei dieser Prozedur nicht erlaubt", 6},
      {"EXIT(p)", "bei dieser Prozedur nicht erlaubt", 6},
      {"EXIT(v", "')' erwartet", 6},
      {"v(1)", "Bezeichner unbekannt", 6},
      {"v(b)", "Typenkonflikt", 6},
      {"ASSEMBLER NOP\nENDASS", "neue Zeile erwartet", 6},
      {"ASSEMBLER\n BRA weg\nENDASS\n", "WEG nicht deklariert", 8},
      {"ASSEMBLER\n FOO BAR\nENDASS\n", "unbekannte Anweisung", 7},
  };
  std::vector<std::string> programs;
  std::vector<ErrorCase> errors;
  for (const Case& c : cases)
    programs.push_back(std::string(head) + c.statement + " END.");
  for (size_t i = 0; i < programs.size(); ++i)
    errors.push_back({programs[i].c_str(), cases[i].message, cases[i].line});
  checkErrors(errors);
  // a VAR parameter as FOR control variable, in the procedure's line
  std::string forVar =
      "PROGRAM p;\nPROCEDURE v(VAR x : INTEGER);\nBEGIN\nFOR x := 1 TO 2 DO "
      "END; BEGIN END.";
  checkErrors({{forVar.c_str(), "nur lokale Variablen erw\x81nscht!", 4}});
}

TEST(PascalErrors, Routines) {
  std::string many = "PROGRAM p;\n";
  for (int i = 1; i <= 32; ++i)
    many += "PROCEDURE q" + std::to_string(i) + "; BEGIN END;\n";
  many += "BEGIN END.";
  std::string cases[] = {
      with("PROCEDURE q; FORWARD; BEGIN END."),
      with("PROCEDURE q(x : INTEGER); FORWARD;\nPROCEDURE q; BEGIN END; BEGIN "
           "END."),
      with("PROCEDURE q(x : INTEGER); FORWARD;\nPROCEDURE q(y : INTEGER); "
           "BEGIN END; BEGIN END."),
      with("PROCEDURE q(x : INTEGER); FORWARD;\nPROCEDURE q(VAR x : INTEGER); "
           "BEGIN END; BEGIN END."),
      with("FUNCTION f : INTEGER; FORWARD;\nFUNCTION f : BYTE; BEGIN END; "
           "BEGIN END."),
      with("FUNCTION f : zz; BEGIN END."),
      with("FUNCTION f : 5; BEGIN END."),
      with("FUNCTION f(x : INTEGER) INTEGER; BEGIN END."),
      with("PROCEDURE q(x : zz); BEGIN END."),
      with("PROCEDURE q(5 : INTEGER); BEGIN END."),
      with("PROCEDURE q x; BEGIN END."),
      with("PROCEDURE q; BEGIN END BEGIN END."),
      with("INTERRUPT PROCEDURE t(x : INTEGER) 7; BEGIN END."),
      with("INTERRUPT PROCEDURE t x; BEGIN END."),
      with("INTERRUPT PROCEDURE t 16; BEGIN END; BEGIN END."),
      with("INTERRUPT t 1; BEGIN END."),
      with("INTERRUPT PROCEDURE t 1; VAR x : INTEGER; BEGIN END."),
      with("PROCEDURE q; BEGIN END; PROCEDURE q; BEGIN END; BEGIN END."),
      with("PROCEDURE; BEGIN END."),
      with("FUNCTION f : INTEGER; BEGIN f := 1 END; BEGIN f := 2 END."),
  };
  checkErrors({
      {many.c_str(), "mehr als 32 Prozeduren/Funktionen definiert", 33},
      {cases[0].c_str(), "Forward-Prozedur fehlt", 2},
      {cases[1].c_str(), "Parameter nicht identisch", 3},
      {cases[2].c_str(), "Parameter nicht identisch", 3},
      {cases[3].c_str(), "Parameter nicht identisch", 3},
      {cases[4].c_str(), "Funktions-Typ nicht identisch", 3},
      {cases[5].c_str(), "Typ-Bezeichner unbekannt", 2},
      {cases[6].c_str(), "'Typ-Bezeichner' erwartet", 2},
      {cases[7].c_str(), "':' erwartet", 2},
      {cases[8].c_str(), "Typ unbekannt", 2},
      {cases[9].c_str(), "'Var-Bezeichner' erwartet", 2},
      {cases[10].c_str(), "' ( ' erwartet", 2},
      {cases[11].c_str(), "';' erwartet", 2},
      {cases[12].c_str(), "keine Parameter bei Interrupt-Prozeduren", 2},
      {cases[13].c_str(), "Zahl erwartet", 2},
      {cases[14].c_str(), " Interrupt nicht im Bereich", 2},
      {cases[15].c_str(), "'PROCEDURE' erwartet", 2},
      {cases[16].c_str(), "'BEGIN' erwartet", 2},
      {cases[17].c_str(), "Identifier doppelt", 2},
      {cases[18].c_str(), "'Bezeichner' erwartet", 2},
      {cases[19].c_str(), "Typ hier nicht erlaubt ", 2},
  });
}

// A routine declared before its enclosing routine's VAR section that sets
// the result, calls the routine or leaves it by EXIT has used the frame as
// it was: the VAR section that follows is refused where it stands.
TEST(PascalErrors, VarSectionAfterARoutineThatUsedTheFrame) {
  const char* const tooLate =
      "VAR-Teil zu sp\x84t: innere Routine benutzt schon ";
  std::string result = std::string(tooLate) + "F";
  std::string call = std::string(tooLate) + "Q";
  checkErrors({
      {"PROGRAM p;\nFUNCTION f(n : INTEGER) : INTEGER;\n"
       "  PROCEDURE setze; BEGIN f := n * 10 END;\nVAR lokal : INTEGER;\n"
       "BEGIN lokal := 1; setze END;\nBEGIN END.",
       result.c_str(), 4},
      {"PROGRAM p;\nPROCEDURE q(n : INTEGER);\n"
       "  PROCEDURE r; BEGIN q(n - 1) END;\n\nVAR a : INTEGER;\n"
       "BEGIN END;\nBEGIN END.",
       call.c_str(), 5},
      {"PROGRAM p;\nPROCEDURE q;\n  PROCEDURE r; BEGIN EXIT(q) END;\n"
       "VAR a : INTEGER;\nBEGIN r END;\nBEGIN END.",
       call.c_str(), 4},
      {"PROGRAM p;\nPROCEDURE q; FORWARD;\nPROCEDURE r; BEGIN EXIT(q) END;\n"
       "PROCEDURE q; BEGIN END;\nBEGIN END.",
       "EXIT vor dem Rumpf der Forward-Prozedur", 3},
  });
  // A routine before the VAR section that does not use the frame, and
  // one after it that does, are fine.
  EXPECT_TRUE(compileText("PROGRAM p;\nFUNCTION f : INTEGER;\n"
                          "  PROCEDURE a; BEGIN END;\nVAR x : INTEGER;\n"
                          "  PROCEDURE b; BEGIN f := x END;\n"
                          "BEGIN b END;\nBEGIN END.")
                  .noError);
}

// An error found when the line end after its symbol has been read stands
// in that symbol's line, which the window shows last.
TEST(PascalErrors, ErrorsAtALineEndStandInTheirLine) {
  const ErrorLineCase cases[] = {
      {"PROGRAM p;\nVAR i : INTEGER; r : REAL;\nBEGIN\n  i := r;\n  i := 1\n"
       "END.",
       "Typenkonflikt", 4, "  i := r;"},
      // a label missing in the LABEL section is known at the GOTO; one
      // never set only when the block has ended
      {"PROGRAM p;\nLABEL 10;\nBEGIN\n  GOTO 20\nEND.\n",
       "Label nicht deklariert", 4, "  GOTO 20"},
      {"PROGRAM p;\nLABEL 10;\nBEGIN\n  GOTO 10\nEND.\n", "Label nicht gesetzt",
       5, "END."},
      {"PROGRAM p;\nVAR i : INTEGER;\n\n\nVAR i : BYTE;\nBEGIN END.",
       "Identifier doppelt", 5, "VAR i "},
      // the symbol that shows the fault stands in the next line
      {"PROGRAM p;\nVAR i : INTEGER;\nBEGIN\n  i := 1\n  i := 2\nEND.",
       "END erwartet", 5, "  i "},
      {"PROGRAM p;\nBEGIN\nEND", "'.' erwartet", 3, "END"},
      // a type known only once the symbol after the expression is read,
      // which stands in a later line: the expression's line
      {"PROGRAM p;\nVAR i : INTEGER; r : REAL;\nBEGIN\n  i := r\nEND.",
       "Typenkonflikt", 4, "  i := r"},
      {"PROGRAM p;\nVAR i : INTEGER; r : REAL;\nBEGIN\n  i := r { zwei\n"
       "Zeilen }\n\nEND.",
       "Typenkonflikt", 4, "  i := r"},
      {"PROGRAM p;\nVAR i : INTEGER;\nBEGIN\n  i := 1 +\n    2 *\n    'a'\n"
       "END.",
       "Typenkonflikt", 6, "    'a'"},
      {"PROGRAM p;\nVAR r : REAL;\nBEGIN\n  IF r\n  THEN r := 1\nEND.",
       " Boolean-Typ erwartet", 4, "  IF r"},
      {"PROGRAM p;\nVAR r : REAL;\nBEGIN\n  WRITEINT(r\n  , 3)\nEND.",
       "Typenkonflikt", 4, "  WRITEINT(r"},
      {"PROGRAM p;\nVAR r : REAL;\nBEGIN\n  CASE r\n  OF 1: END\nEND.",
       "skalarer Typ erwartet", 4, "  CASE r"},
      // an operator that the operands' type does not take
      {"PROGRAM p;\nVAR i : INTEGER;\nBEGIN\n  i := 7 / 2\nEND.",
       "Operation nicht erlaubt ", 4, "  i := 7 / 2"},
      {"PROGRAM p;\nVAR b : BOOLEAN;\nBEGIN\n  b := -b\nEND.",
       " - nicht erlaubt ", 4, "  b := -b"},
      {"PROGRAM p;\nVAR c : SET OF CHAR;\nBEGIN\n  c := c + c;\n  IF c < c\n"
       "  THEN c := []\nEND.",
       "Operation f\x81r Mengen nicht erlaubt", 5, "  IF c < c"},
  };
  for (const ErrorLineCase& c : cases) {
    PascalResult r = compileText(c.text);
    ASSERT_FALSE(r.noError) << c.text;
    expectErrorLine(r.errorBlock, r.errorLine, c);
  }
}

TEST(PascalErrors, ErrorWindowShowsTheLastLines) {
  PascalResult r =
      compileText("PROGRAM p;\nVAR i : INTEGER;\nBEGIN\n  i := zz + 1\nEND.");
  ASSERT_FALSE(r.noError);
  EXPECT_EQ(r.errorBlock.line[0], "Fehler in Zeile : 4");
  EXPECT_EQ(r.errorBlock.line[1], "PROGRAM p;");
  EXPECT_EQ(r.errorBlock.line[2], "VAR i : INTEGER;");
  EXPECT_EQ(r.errorBlock.line[3], "BEGIN");
  EXPECT_EQ(r.errorBlock.line[4], "  i := zz ");
  EXPECT_EQ(r.errorBlock.line[5], "Bezeichner unbekannt");
}

TEST(PascalErrors, ScopesAndRedeclaration) {
  // a local name may repeat a global one, and is the one found inside
  EXPECT_FALSE(
      codeOf("PROGRAM p; VAR x : INTEGER;\nPROCEDURE q; VAR x : BYTE;\n"
             "BEGIN x := 1 END; BEGIN x := 1 END.")
          .starts_with("ERROR"));
  // a routine's locals and parameters are unknown after it
  EXPECT_EQ(codeOf("PROGRAM p; PROCEDURE q(a : INTEGER); VAR y : INTEGER;\n"
                   "BEGIN END; BEGIN y := 1 END."),
            "ERROR: Bezeichner unbekannt");
  EXPECT_EQ(codeOf("PROGRAM p; PROCEDURE q(a : INTEGER); BEGIN END;\n"
                   "BEGIN a := 1 END."),
            "ERROR: Bezeichner unbekannt");
  // a record may point to its own type
  EXPECT_FALSE(codeOf("PROGRAM p; TYPE k = RECORD w : INTEGER; n : ^k END;\n"
                      "VAR q : ^k; BEGIN q^.n^.w := 2 END.")
                   .starts_with("ERROR"));
  // records with the same fields are still different types
  EXPECT_EQ(codeOf("PROGRAM p; VAR a : RECORD x : INTEGER END;\n"
                   "b : RECORD x : INTEGER END; BEGIN a := b END."),
            "ERROR: Typenkonflikt");
}

TEST(PascalErrors, DeepNestingIsAnErrorNotACrash) {
  std::string deep =
      "PROGRAM p; VAR i : INTEGER; BEGIN i := " + std::string(300, '(') + "1" +
      std::string(300, ')') + " END.";
  EXPECT_EQ(codeOf(deep), "ERROR: zu tief verschachtelt");
  std::string blocks = "PROGRAM p; BEGIN ";
  for (int i = 0; i < 300; ++i) blocks += "BEGIN ";
  EXPECT_EQ(codeOf(blocks), "ERROR: zu tief verschachtelt");
  // well within the limit
  std::string fine =
      "PROGRAM p; VAR i : INTEGER; BEGIN i := " + std::string(100, '(') + "1" +
      std::string(100, ')') + " END.";
  EXPECT_FALSE(codeOf(fine).starts_with("ERROR"));
}
