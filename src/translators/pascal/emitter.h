// The code emitter: the instruction sequences of the stack machine that
// compiled Pascal programs run on, built on the 68HC11's own stack. The
// 16-bit value on top of the stack may be held in X (the pending push)
// until some other code needs the stack.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "translators/common/real_format.h"
#include "translators/common/runtime_entries.h"

struct CodeGen {
  uint16_t loc = 0;  // address of the next byte
  CodeImage image;
  bool pending = false;       // top of stack held in X, not yet pushed
  uint16_t runtime = 0x8000;  // base of the runtime entry table
  // The source line whose code begins with the next instruction written
  // (line 0: none), and the first addresses of the lines so far.
  int markFile = 0, markLine = 0;
  DebugInfo debug;
};

// The next instruction written begins the code of that source line
// (unless another line is marked before any instruction is written).
inline void markLine(CodeGen& g, int file, int line) {
  g.markFile = file;
  g.markLine = line;
}
// Forgets the marked line: what follows may be data (an inline assembler
// block), where no line may begin.
inline void dropLineMark(CodeGen& g) { g.markLine = 0; }

// The slot of routine s in the direct page.
inline uint16_t slotAddress(int s) {
  return static_cast<uint16_t>(0x7E - 2 * s);
}
// The stack holds a STRING variable's characters up to this count.
constexpr uint16_t kStringCapacity = 20;

// Writes the pending push.
void settle(CodeGen& g);
// Before the first byte of an instruction: settles, and a marked line
// begins here.
inline void startInstruction(CodeGen& g) {
  settle(g);
  if (g.markLine != 0) {
    addLine(g.debug, g.markFile, g.markLine, g.loc);
    g.markLine = 0;
  }
}
void putByte(CodeGen& g, uint8_t b);
void putWord(CodeGen& g, uint16_t w);
void pushX(CodeGen& g);
void popX(CodeGen& g);
void callRuntime(CodeGen& g, int k);
// JMP with a zero operand; returns the operand's place.
CodePosition jumpToPatch(CodeGen& g);
void patch(CodeGen& g, CodePosition operand, uint16_t address);
// Settles, then patches the operand with the current address.
void patchHere(CodeGen& g, CodePosition operand);
uint16_t hereSettled(CodeGen& g);

void variableAddress(CodeGen& g, int slot, uint16_t offset);
void referenceAddress(CodeGen& g, int slot, uint16_t offset);
void loadControlValue(CodeGen& g, int slot, uint16_t offset, bool byte);
void linkFrame(CodeGen& g, int slot);
void setSlot(CodeGen& g, int slot);
void unlinkFrame(CodeGen& g, int slot);
// The end of a routine: unlink its frame, release n bytes, and return to
// the caller, through runtime entry 79 for a STRING function (which turns
// the result block into a STRING value).
void returnFromRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult);
// EXIT: unwinds the stack to the routine's frame, then returns from it as
// its own end does.
void leaveRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult);

// Reserve n bytes; n = 0xFFFF writes the long form and returns the place
// of its operand through `operand` (for a later patch).
void reserve(CodeGen& g, uint16_t n, CodePosition* operand = nullptr);
// The long form for any n: moves the stack pointer without writing, so
// the bytes keep what they held.
void reserveLong(CodeGen& g, uint16_t n, CodePosition* operand = nullptr);
void release(CodeGen& g, uint16_t n);

void pushWordConstant(CodeGen& g, uint16_t w);
void pushByteConstant(CodeGen& g, uint8_t b);
void pushRealConstant(CodeGen& g, const TargetReal& r);
void pushStringLiteral(CodeGen& g, std::string_view text);
void pushEmptySet(CodeGen& g);

void loadString(CodeGen& g);
void load(CodeGen& g, uint16_t size);
void storeString(CodeGen& g);
void store(CodeGen& g, uint16_t size);

void integerAdd(CodeGen& g);
void integerSubtract(CodeGen& g);
void integerNegate(CodeGen& g);
void realNegate(CodeGen& g);
void booleanAnd(CodeGen& g);
void booleanOr(CodeGen& g);
void booleanNot(CodeGen& g);
void widen(CodeGen& g);
void narrow(CodeGen& g);
void charToString(CodeGen& g);
void compareIntegers(CodeGen& g);
void compareBytes(CodeGen& g);
void setEquality(CodeGen& g, bool equal);
void testBoolean(CodeGen& g);

// A list of JMP operands that receive one common address.
struct JumpList {
  std::vector<CodePosition> operands;
};
inline void clearJumps(JumpList& l) { l.operands.clear(); }
inline void addJump(JumpList& l, CodePosition p) { l.operands.push_back(p); }
void patchAll(CodeGen& g, JumpList& l, uint16_t address);
