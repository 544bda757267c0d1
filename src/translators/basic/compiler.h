// The state of one Basic compilation, handed to every part of the
// compiler: the scanner's, the emitter's and the names' own records and
// what the statements and expressions share.
#pragma once
#include <cstdint>
#include <string>

#include "translators/basic/debug_records.h"
#include "translators/basic/emitter.h"
#include "translators/basic/names.h"
#include "translators/basic/scanner.h"

struct Console;

struct BasicCompiler {
  BasicScanner sc;
  BasicCode code;
  BasicNames names;
  bool inDef = false;
  uint16_t defParameter = 0;
  std::string defParameterName;
  bool assemblerEnded = false;
  // The last integer constant pushed: the code addresses it took and its
  // value. A FOR loop sees from it whether its limit and step are
  // constants.
  uint16_t constantFrom = 0, constantTo = 0;
  int16_t constantValue = 0;
  bool includeFiles = true;    // false: INCLUDE finds no file (fuzzing)
  int nesting = 0;             // open expressions and block statements
  Console* console = nullptr;  // keys read at listed assembler lines
  BasicLineMark lineMark;      // the line of the statement begun last
  DebugInfo debug;             // NAME.DSY of the program
};

// Code emitted since the line was marked: the line begins where its
// statement began.
inline void takeLineMark(BasicCompiler& b) {
  if (b.lineMark.due && b.code.image.count != b.lineMark.count)
    recordLineCode(b);
  b.lineMark.due = false;
}
// The code emitted next, if any, begins the line of the current token (a
// statement, or the NEXT, WEND or UNTIL that closes a loop). A line
// marked before is taken first.
inline void lineCodeBegins(BasicCompiler& b) {
  takeLineMark(b);
  b.lineMark = {true, tokenFile(b.sc), tokenLine(b.sc), b.code.loc,
                b.code.image.count};
}
// Code emitted from now on begins no line (the end of a statement; then
// the jump of an ELSE, say).
inline void lineCodeEnds(BasicCompiler& b) { takeLineMark(b); }

// The end of the program, written by END and after the last line: the
// stack pointer of the start back, trace off, return to the system.
inline constexpr CodePart kProgramEnd[] = {Op::LDS_EXT, highByte(kSavedStack),
                                           lowByte(kSavedStack), Op::TROFF,
                                           Op::RTS};

// Counts one level of nested expressions or block statements; past the
// limit it reports "zu tief verschachtelt".
constexpr int kMaxNesting = 200;
struct BasicNesting {
  explicit BasicNesting(BasicCompiler& b) : b(b) {
    if (++b.nesting > kMaxNesting) basicError(b.sc, "zu tief verschachtelt");
  }
  ~BasicNesting() { --b.nesting; }
  BasicNesting(const BasicNesting&) = delete;
  BasicNesting& operator=(const BasicNesting&) = delete;
  BasicCompiler& b;
};
