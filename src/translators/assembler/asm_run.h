// The state of one Assembler run or inline block, and the character and
// emit helpers that the line, operand, instruction and pseudo-opcode code
// share.
#pragma once
#include <cstdint>
#include <string>

#include "image/code_image.h"
#include "translators/assembler/assembler.h"
#include "translators/assembler/instruction_table.h"
#include "translators/common/fixups.h"
#include "translators/common/hex_text.h"
#include "translators/common/name_table.h"
#include "translators/common/source_reader.h"

constexpr size_t kOperandTextLength = 80;
constexpr size_t kRecentNames = 16;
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
  // Names entered or found in the table lately, by their hash: a label is
  // often used a few lines after it was defined or used. (Entries never
  // move, and the value is read from the entry every time.)
  const NameEntry* recentNames[kRecentNames] = {};
  // The current line.
  uint16_t lineAddr = 0;
  uint16_t labelValue = 0;
  NameKey label;  // packed as the name table does; none: all 0
  std::string mnemonic;
  std::string operandText;
  std::string comment;
  std::string bytes;  // the listing's byte column
  uint8_t yPrebyte = 0x18;
  // The current character. Ordinary characters are taken straight from
  // the text being read: p is the position after the current character
  // (which stands at p[-1] whenever it came from the text). A text held
  // by the reader ends with a 0 behind its last character, so every scan
  // stops at a line end or at that 0 without a bound check. The reader
  // itself is brought up to date whenever it is used (syncReader) and
  // read from again (mirrorReader); once reading has stopped after an
  // error, p points at a 0 of its own.
  int ch = 0;
  SourceText* text = nullptr;
  const uint8_t* p = nullptr;
  const uint8_t* textEnd = nullptr;
  // putByte: where the next byte goes in the image's last block, and
  // where the bytes it may take end: at the end of the block or before
  // the location counter reaches an address that the image's flags watch
  // ($FE00, $FFFF, $0000). The bytes put there are counted into the
  // image (used, count) only when it is looked at or added to
  // (syncImage).
  uint8_t* code = nullptr;
  uint8_t* codeEnd = nullptr;
};

inline bool hasLabel(const AsmRun& a) { return a.label.high != 0; }

// Puts an entry of the name table among the recent names.
inline void rememberName(AsmRun& a, const NameEntry& e) {
  a.recentNames[nameHash(e.low) % kRecentNames] = &e;
}

// One operand as the expression reader gives it.
struct Operand {
  uint16_t value = 0;
  bool word = true;      // size class: not a known value below 256
  bool forward = false;  // a name in it is not yet defined
  bool withOperator = false;
  NameKey forwardKey;  // the name not found
};

struct UpperTable {
  uint8_t of[256];
  constexpr UpperTable() : of() {
    for (int c = 0; c < 256; ++c)
      of[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
};
inline constexpr UpperTable kUpper;
// ASCII letters folded to upper case; every other character as it is.
inline uint8_t upper(uint8_t c) { return kUpper.of[c]; }

void mirrorReader(AsmRun& a);
void syncReader(AsmRun& a);
// next() through the reader: line ends, the ends of texts, errors.
void nextSlow(AsmRun& a);

// Consumes the current character. The end of the text reads as a line
// end and sets stop, so the line ends normally and no further one is read.
// Characters that next() takes without the reader: all but the line end
// and 0.
struct PlainTable {
  bool of[256];
  constexpr PlainTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = c != kCr && c != 0;
  }
};
inline constexpr PlainTable kPlain;

[[gnu::always_inline]] inline void next(AsmRun& a) {
  uint8_t c = *a.p;
  if (kPlain.of[c]) {
    a.ch = c;
    ++a.p;
    return;
  }
  nextSlow(a);
}

// Where the current character stands in the text; only for a current
// character other than the line end.
inline const uint8_t* here(const AsmRun& a) { return a.p - 1; }

// The line end at cr in the text being read becomes current: counted
// here, without the reader.
[[gnu::always_inline]] inline void takeLineEnd(AsmRun& a, const uint8_t* cr) {
  a.p = cr + 1;
  a.ch = kCr;
  countLineEnd(a.r);
}

// Consumes the characters from the current one up to q; the character
// at q becomes current. (Scans end here, most of them at the line end,
// which is therefore taken without a call.)
[[gnu::always_inline]] inline void advanceTo(AsmRun& a, const uint8_t* q) {
  uint8_t c = *q;
  if (kPlain.of[c]) {
    a.ch = c;
    a.p = q + 1;
  } else if (c == kCr) {
    takeLineEnd(a, q);
  } else {
    a.p = q;
    nextSlow(a);
  }
}

[[gnu::always_inline]] inline void skipBlanks(AsmRun& a) {
  if (a.ch != ' ') return;
  const uint8_t* q = here(a);
  while (*q == ' ') ++q;
  advanceTo(a, q);
}

// Reports an error of the line (lines.cpp; out of the way of the
// common paths). Reading has stopped then: what is left of the line reads
// as its end.
[[gnu::cold]] void fail(AsmRun& a, std::string_view message);

// Counts the bytes that putByte has put into the last block since the
// image was last brought up to date into its used and count.
void syncImage(AsmRun& a);

// emitByte for the common case: room in the last block and an address
// that none of the image's flags watch; everything else goes through
// emitByte itself (putByteSlow).
void putByteSlow(AsmRun& a, uint8_t b);

[[gnu::always_inline]] inline void putByte(AsmRun& a, uint8_t b) {
  if (a.code < a.codeEnd) {
    *a.code++ = b;
    ++a.loc;
    return;
  }
  putByteSlow(a, b);
}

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
    emitCode(a, 0x18);
  else if (m.cls != AsmClass::inherent)
    return false;
  emitCode(a, m.base);
  return true;
}
// pseudo_ops.cpp
void assemblePseudo(AsmRun& a, const Mnemonic& m);
bool isPseudo(const Mnemonic& m);

// lines.cpp: prints the byte text as a line of its own once it holds 20
// or more characters, and starts it again at the location counter.
void printFullByteText(AsmRun& a);

inline void listingBreak(AsmRun& a) {
  if (a.listingOn && a.bytes.size() >= 20) printFullByteText(a);
}
