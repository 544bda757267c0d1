// The state of one Assembler run or inline block, and the character and
// emit helpers that the line, operand, instruction and pseudo-opcode code
// share.
#pragma once
#include <cstdint>
#include <string>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "platform/ascii.h"
#include "translators/assembler/assembler.h"
#include "translators/assembler/instruction_table.h"
#include "translators/common/fixups.h"
#include "translators/common/listing_bytes.h"
#include "translators/common/name_table.h"
#include "translators/common/source_reader.h"

constexpr size_t kOperandTextLength = 80;
constexpr size_t kCommentLength = 80;

struct AsmRun {
  AsmRun(AsmMode mode, bool& stop, bool& listingOn, SourceReader& r,
         NameTable& labels, FixupList& fixups, CodeImage& img, uint16_t& loc,
         uint16_t& vars, const AsmOutput& out)
      : mode(mode),
        stop(stop),
        listingOn(listingOn),
        r(r),
        labels(labels),
        fixups(fixups),
        img(img),
        loc(loc),
        vars(vars),
        out(out) {}
  AsmMode mode;
  bool& stop;
  // LISTP and NOLIST set it; the caller's flag takes it at the end (kept
  // apart from that: it is looked at for every byte).
  bool listingOn;
  SourceReader& r;
  NameTable& labels;
  FixupList& fixups;
  CodeImage& img;
  uint16_t loc;  // the location counter; the caller's is set at the end
  uint16_t& vars;
  AsmOutput out;
  bool blockEnd = false;
  bool insideIf = false;
  bool skipping = false;
  bool textEnded = false;       // the reader gave its final 0
  bool formFeed = false;        // PAGE: a form feed goes before the next line
  bool includePending = false;  // INCL: switch after this line
  std::string includeText;
  std::string includePath;  // the include file as it was opened
  // The current line.
  uint16_t lineAddr = 0;
  int lineFile = 1, lineNumber = 0;  // only kept for the debug information
  uint16_t labelValue = 0;
  NameKey label;  // packed as the name table does; none: all 0
  std::string mnemonic;
  std::string operandText;
  std::string comment;
  std::string bytes;  // the listing's byte column
  uint8_t yPrebyte = kPage2Prebyte;
};

inline bool hasLabel(const AsmRun& a) { return a.label.high != 0; }

// One operand as the expression reader gives it.
struct Operand {
  uint16_t value = 0;
  bool word = true;      // size class: not a known value below 256
  bool forward = false;  // a name in it is not yet defined
  bool withOperator = false;
  NameKey forwardKey;  // the name not found
};

// The current character is the reader's. The end of the text reads as a
// line end and sets stop, so the line ends normally and no further one is
// read (textEnd).
void textEnd(AsmRun& a);

// Consumes the current character.
[[gnu::always_inline]] inline void next(AsmRun& a) {
  readChar(a.r);
  if (a.r.ch == 0) textEnd(a);
}

// The scans of words, names, numbers and blanks look at the text ahead
// of the reader (textAhead) and then take what they passed over: `at` is
// its first character, `end` the 0 behind its last.
struct Ahead {
  const uint8_t* at;
  const uint8_t* end;
};
inline Ahead ahead(const AsmRun& a) {
  std::string_view t = textAhead(a.r);
  const uint8_t* at = reinterpret_cast<const uint8_t*>(t.data());
  return {at, at + t.size()};
}
// Where the current character stands in the text: right before the text
// ahead. Only for a current character that the reader took from the
// text, not a line end.
inline const uint8_t* here(const Ahead& t) { return t.at - 1; }

// Consumes the characters of t up to q (none of them a line end); the
// character at q becomes current.
[[gnu::always_inline]] inline void advanceTo(AsmRun& a, const Ahead& t,
                                             const uint8_t* q) {
  skipAhead(a.r, static_cast<size_t>(q - t.at));
  if (a.r.ch == 0) textEnd(a);
}

// The name table's key of the n characters at s (cut to 9), upper case.
inline NameKey wordKey(const uint8_t* s, size_t n) {
  NameKey k;
  size_t m = n < 8 ? n : 8;
  for (size_t i = 0; i < m; ++i) k.low |= uint64_t{asciiUpper(s[i])} << (8 * i);
  k.high = static_cast<uint16_t>((n > 8 ? asciiUpper(s[8]) : 0) |
                                 (n < kNameLength ? n : kNameLength) << 8);
  return k;
}

[[gnu::always_inline]] inline void skipBlanks(AsmRun& a) {
  if (a.r.ch != ' ') return;
  Ahead t = ahead(a);
  const uint8_t* q = t.at;
  while (*q == ' ') ++q;
  advanceTo(a, t, q);
}

// Reports an error of the line (lines.cpp; out of the way of the
// common paths). Reading has stopped then: what is left of the line reads
// as its end.
[[gnu::cold]] void fail(AsmRun& a, std::string_view message);

// Puts a byte into the image at the location counter (not shown in the
// listing).
inline void putByte(AsmRun& a, uint8_t b) { emitByte(b, a.img, a.loc); }

// Emits an opcode or data byte (shown in the listing).
inline void emitCode(AsmRun& a, uint8_t b) {
  putByte(a, b);
  if (a.listingOn) appendHexByte(a.bytes, b);
}

inline void showOperandByte(AsmRun& a, uint8_t b, bool forward) {
  if (!a.listingOn) return;
  if (!forward)
    appendHexByte(a.bytes, b);
  else if (a.bytes.size() + 3 <= kByteTextLength)
    a.bytes += "xx ";
}

inline void emitOperandByte(AsmRun& a, uint16_t v, bool forward) {
  putByte(a, static_cast<uint8_t>(v));
  showOperandByte(a, static_cast<uint8_t>(v), forward);
}

inline void emitOperandWord(AsmRun& a, uint16_t v, bool forward) {
  emitOperandByte(a, v >> 8, forward);
  emitOperandByte(a, v & 0xFF, forward);
}

// operands.h: readOperandInto. operands.cpp: makes a fixup of the kind
// for a forward operand (refused for an expression with an operator).
void makeForwardFixup(AsmRun& a, const Operand& o, uint8_t kind);

inline void forwardReference(AsmRun& a, const Operand& o, uint8_t kind) {
  if (o.forward) makeForwardFixup(a, o, kind);
}

// instructions.cpp: the machine instruction classes.
void assembleInstruction(AsmRun& a, const Mnemonic& m);

// The instructions without operand, one byte or page 2 and one byte.
// Returns false for every other mnemonic. (Inline, so that the line loop
// takes them without a call.)
inline bool emitWithoutOperand(AsmRun& a, const Mnemonic& m) {
  if (m.cls == AsmClass::inherent2)
    emitCode(a, kPage2Prebyte);
  else if (m.cls != AsmClass::inherent)
    return false;
  emitCode(a, m.base);
  return true;
}
// pseudo_ops.cpp
void assemblePseudo(AsmRun& a, const Mnemonic& m);
// The pseudo-opcodes follow the instruction classes (instruction_table.h).
inline bool isPseudo(const Mnemonic& m) { return m.cls >= AsmClass::dataBytes; }

// lines.cpp: prints the byte text as a line of its own once it holds 20
// or more characters, and starts it again at the location counter.
void printFullByteText(AsmRun& a);

inline void listingBreak(AsmRun& a) {
  if (a.listingOn && a.bytes.size() >= 20) printFullByteText(a);
}
