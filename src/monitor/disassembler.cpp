#include "monitor/disassembler.h"

#include "image/code_image.h"
#include "isa/op_names.h"
#include "isa/opcode_table.h"
#include "platform/cp437.h"
#include "platform/hex_text.h"
#include "platform/screen.h"

namespace {

// The debugger's instructions of the runtime system: opcodes the core
// traps as illegal and the board's trap handler carries out.
struct BoardInstruction {
  Op op;
  const char* name;
  AddressMode mode;
};
constexpr BoardInstruction kBoardInstructions[] = {
    {Op::BKPT, "=bkpt", AddressMode::Immediate8},
    {Op::TRON, "=tron", AddressMode::Inherent},
    {Op::TROFF, "=troff", AddressMode::Inherent},
};

// Page 2 holds the page 1 instructions of these ranges with Y in place of
// X, and decodes them as page 1 does: an empty one reads "ILL-P1".
bool mirrorsPageOne(uint8_t opcode) {
  return (opcode >= 0x1C && opcode <= 0x1F) ||
         (opcode >= 0x60 && opcode <= 0x6F) ||
         (opcode >= 0xA0 && opcode <= 0xAB) ||
         (opcode >= 0xAD && opcode <= 0xAF) ||
         (opcode >= 0xE0 && opcode <= 0xED);
}

const char* illegalName(OpcodePage page, uint8_t opcode) {
  static const char* const kNames[4] = {"ILL-P1", "ILL-P2", "ILL-P3", "ILL-P4"};
  if (page == kPage2 && mirrorsPageOne(opcode)) return kNames[kPage1];
  return kNames[page];
}

// The decoding in progress: the line being filled and the source.
struct Decoder {
  DisassemblyLine line;
  ByteSource source;
};

uint8_t nextByte(Decoder& d) {
  uint8_t b = d.source.read(d.source.context);
  d.line.bytes += ' ';
  appendHex(d.line.bytes, b, 2);
  if (d.line.characters.size() < 5)
    d.line.characters += (b >= 32 && b <= 128) ? static_cast<char>(b) : '.';
  ++d.line.length;
  return b;
}

void operandByte(Decoder& d, const char* prefix) {
  d.line.operand += prefix;
  appendHex(d.line.operand, nextByte(d), 2);
}

// An address of `digits` hex digits, written as "$" and the digits; the
// line records its value and place.
void operandAddress(Decoder& d, uint16_t value, int digits) {
  OperandAddress& a = d.line.addresses[d.line.addressCount++];
  a.value = value;
  a.offset = static_cast<uint8_t>(d.line.operand.size());
  a.length = static_cast<uint8_t>(digits + 1);
  d.line.operand += '$';
  appendHex(d.line.operand, value, digits);
}

uint16_t nextWord(Decoder& d) {
  unsigned high = nextByte(d);
  return static_cast<uint16_t>(high << 8 | nextByte(d));
}

void directOperand(Decoder& d) { operandAddress(d, nextByte(d), 2); }

void indexedOperand(Decoder& d) {
  operandByte(d, "$");
  d.line.operand += ',';
  d.line.operand += d.line.indexRegister;
}

// The offset byte, written as the target: the address after the offset
// plus the offset taken as a signed byte.
void relativeOperand(Decoder& d) {
  int8_t offset = static_cast<int8_t>(nextByte(d));
  operandAddress(
      d, static_cast<uint16_t>(d.line.address + d.line.length + offset), 4);
}

void decodeOperand(Decoder& d, AddressMode mode) {
  using M = AddressMode;
  switch (mode) {
    case M::Illegal:
    case M::Prebyte:
    case M::Inherent:
      break;
    case M::Immediate8:
      operandByte(d, "#$");
      break;
    case M::Immediate16:
      d.line.operand += "#$";
      appendHex(d.line.operand, nextWord(d), 4);
      break;
    case M::Direct:
      directOperand(d);
      break;
    case M::Extended:
      operandAddress(d, nextWord(d), 4);
      break;
    case M::IndexedX:
    case M::IndexedY:
      indexedOperand(d);
      break;
    case M::Relative:
      relativeOperand(d);
      break;
    case M::BitDirect:
    case M::BranchBitDirect:
    case M::BitIndexedX:
    case M::BitIndexedY:
    case M::BranchBitIndexedX:
    case M::BranchBitIndexedY:
      if (mode == M::BitDirect || mode == M::BranchBitDirect)
        directOperand(d);
      else
        indexedOperand(d);
      operandByte(d, " $");
      if (mode == M::BranchBitDirect || mode == M::BranchBitIndexedX ||
          mode == M::BranchBitIndexedY) {
        d.line.operand += ' ';
        relativeOperand(d);
      }
      break;
  }
}

void appendPadded(std::string& out, const std::string& field, size_t width) {
  out += field;
  if (field.size() < width) out.append(width - field.size(), ' ');
}

}  // namespace

DisassemblyLine disassembleInstruction(uint16_t address, ByteSource source) {
  Decoder d;
  d.source = source;
  d.line.address = address;
  d.line.indexRegister = 'X';
  uint8_t opcode = nextByte(d);
  OpcodePage page = pageOfPrebyte(opcode);
  if (page != kPage1) {
    if (page != kPage3) d.line.indexRegister = 'Y';
    opcode = nextByte(d);
  }
  const OpcodeInfo& info = kOpcodeTable[page][opcode];
  const char* name = info.mnemonic ? info.mnemonic : illegalName(page, opcode);
  AddressMode mode = info.mode;
  if (page == kPage1)
    for (const BoardInstruction& b : kBoardInstructions)
      if (opcodeOf(b.op) == opcode) name = b.name, mode = b.mode;
  d.line.mnemonic = name;
  decodeOperand(d, mode);
  return d.line;
}

std::string formatDisassemblyLine(const DisassemblyLine& line) {
  std::string s;
  appendHex(s, line.address, 4);
  s += ':';
  appendPadded(s, line.bytes, 12);
  s += "   ";
  appendPadded(s, line.mnemonic, 8);
  appendPadded(s, line.operand, 20);
  s += "   ";
  appendPadded(s, line.characters, 5);
  return s;
}

namespace {

struct SpanReader {
  const MemorySpan* memory;
  uint16_t address;
};

uint8_t readSpan(void* context) {
  SpanReader& r = *static_cast<SpanReader*>(context);
  size_t offset = static_cast<uint16_t>(r.address - r.memory->base);
  ++r.address;
  return offset < r.memory->size ? r.memory->data[offset] : 0;
}

}  // namespace

DisassemblyLine disassembleMemory(const MemorySpan& memory, uint16_t address) {
  SpanReader reader{&memory, address};
  return disassembleInstruction(address, ByteSource{readSpan, &reader});
}

int disassembleFile(const std::string& path, FILE* out) {
  CodeImage img;
  ScreenGrid messages;
  if (!readCodeFile(img, path, messages)) {
    for (int row = 1; row < messages.row; ++row)
      std::fprintf(stderr, "%s\n", rowUtf8(messages, row).c_str());
    return 1;
  }
  // The image holds whole records; the board holds the filler of the last
  // one as well, so an instruction that runs past the byte count reads it.
  std::vector<uint8_t> bytes = imageBytes(img);
  size_t count = img.count < bytes.size() ? img.count : bytes.size();
  MemorySpan memory{bytes.data(), bytes.size(), img.start};
  size_t offset = 0;
  while (offset < count) {
    DisassemblyLine line =
        disassembleMemory(memory, static_cast<uint16_t>(img.start + offset));
    std::fprintf(out, "%s\n", cp437ToUtf8(formatDisassemblyLine(line)).c_str());
    if (std::ferror(out)) return 1;  // a full disk, a closed pipe
    offset += static_cast<size_t>(line.length);
  }
  return 0;
}
