// The 68HC11 disassembler: one instruction at a time, from any source of
// bytes (board memory through the monitor protocol, a code image, a test
// buffer). The Z command, the trace, breakpoint and illegal-opcode reports
// and `workbench disasm` all print its lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Delivers the instruction's bytes one after the other: each call yields
// the byte at the next address. A source that reads board memory advances
// its own current address with every call.
struct ByteSource {
  uint8_t (*read)(void* context) = nullptr;
  void* context = nullptr;
};

// An address the operand names (direct, extended, a branch's target): its
// value and where its text ("$HH" or "$HHHH") stands in the operand, so
// that a listing can show a name in its place.
struct OperandAddress {
  uint16_t value = 0;
  uint8_t offset = 0;  // of the "$" in `operand`
  uint8_t length = 0;  // "$" and the digits
};

// One disassembled instruction, field by field.
struct DisassemblyLine {
  uint16_t address = 0;    // of the first byte
  std::string bytes;       // " HH" for each byte read
  std::string mnemonic;    // "LDAA", "=bkpt", "ILL-P1" ...
  std::string operand;     // "#$41", "$10,Y $40 $A001" ...
  std::string characters;  // the first five bytes as characters
  char indexRegister = 'X';
  int length = 0;  // bytes read
  // The addresses in the operand, in their order there: none for
  // immediate, indexed and inherent operands; BSET/BCLR direct the byte's
  // address; BRSET/BRCLR the byte's address (direct only) and the target.
  OperandAddress addresses[2];
  int addressCount = 0;
};

// Disassembles the instruction at `address`, reading exactly its bytes
// from the source (an illegal opcode reads no further bytes).
DisassemblyLine disassembleInstruction(uint16_t address, ByteSource source);

// The monitor's line, without the line end (CP437): address, ":", bytes
// padded to 12, three blanks, mnemonic padded to 8, operand padded to 20,
// three blanks, characters padded to 5. Longer fields push the rest right.
std::string formatDisassemblyLine(const DisassemblyLine& line);

// A stretch of memory held on the host: `size` bytes that lie at `base`.
// Addresses outside it read as 0.
struct MemorySpan {
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint16_t base = 0;
};

// Disassembles the instruction at `address` within the span.
DisassemblyLine disassembleMemory(const MemorySpan& memory, uint16_t address);

// `workbench disasm FILE.DCD`: the code file disassembled from its start
// address over its byte count, one line per instruction (UTF-8). Returns
// 0, or 1 if the file cannot be read.
int disassembleFile(const std::string& path, FILE* out);
