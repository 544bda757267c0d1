// Code emission: bytes and named instructions into the program's image at
// the location counter, the push and pop of X with the elision of a PSHX
// that a PULX follows at once, runtime calls, and the jumps with
// placeholders. A byte that would fall into the internal EEPROM is an
// error in the text, so the operations take the whole compilation.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

#include "image/code_image.h"
#include "translators/common/emit_primitives.h"
#include "translators/common/runtime_entries.h"

struct BasicCompiler;

constexpr uint16_t kGapStart = 0xB600, kGapEnd = 0xB800;  // internal EEPROM
// A statement that starts this close before the gap jumps over it first.
constexpr uint16_t kGapApproach = 0x80;

struct BasicCode {
  uint16_t loc = 0xA000;  // board address of the next code byte
  CodeImage image;
  uint16_t runtime = 0x8000;   // base of the runtime entry table
  bool removablePshx = false;  // the last byte is a PSHX a PULX may undo
};

void emit(BasicCompiler& b, uint8_t byte);
void emitWord(BasicCompiler& b, uint16_t w);
// One instruction by name; its operand follows.
void emitOp(BasicCompiler& b, Op op);
// Instructions by name with their operand bytes.
void emitCode(BasicCompiler& b, std::span<const CodePart> code);
void emitCode(BasicCompiler& b, std::initializer_list<CodePart> code);
void pushX(BasicCompiler& b);
void popX(BasicCompiler& b);
void pushConstant(BasicCompiler& b, uint16_t v);
void loadX(BasicCompiler& b, uint16_t a);
void storeX(BasicCompiler& b, uint16_t a);
void pushCell(BasicCompiler& b, uint16_t a);
void pushRealCell(BasicCompiler& b, uint16_t a);
void callEntry(BasicCompiler& b, int k);
// An instruction with a direct (below 256) or extended address.
void emitAddressed(BasicCompiler& b, Op direct, Op extended, uint16_t a);
// JMP with a placeholder; returns the placeholder's place.
CodePosition jumpForward(BasicCompiler& b);
void patchHere(BasicCompiler& b, CodePosition place);
// pop X, XGDX, TSTB, BNE +3, JMP placeholder: the exit of a condition.
CodePosition exitUnlessTrue(BasicCompiler& b);
// The filler of $FF bytes up to the end of the EEPROM gap.
void fillToGapEnd(BasicCompiler& b);
