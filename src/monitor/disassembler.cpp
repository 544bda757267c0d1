#include "monitor/disassembler.h"

#include <array>

#include "image/code_image.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace {

enum class Mode : uint8_t {
  Illegal,
  Inherent,
  Immediate,  // 8 or 16 bits, by the opcode
  Direct,
  Extended,
  Indexed,
  Relative,
  BitDirect,         // BSET, BCLR
  BitIndexed,        //
  BranchBitDirect,   // BRSET, BRCLR
  BranchBitIndexed,  //
};

struct Opcode {
  const char* mnemonic = nullptr;
  Mode mode = Mode::Illegal;
};

using OpcodePage = std::array<Opcode, 256>;

// The four opcode pages: no prebyte, 0x18, 0x1A, 0xCD.
struct OpcodeMap {
  OpcodePage page[4];
};

void fillIllegal(OpcodePage& p, const char* text) {
  for (Opcode& o : p) o = {text, Mode::Illegal};
}

// Sixteen opcodes from `first` on, each with its own mode; null names
// stay illegal.
void setRow(OpcodePage& p, int first, const char* const (&names)[16],
            Mode mode) {
  for (int i = 0; i < 16; ++i)
    if (names[i]) p[first + i] = {names[i], mode};
}

// Modes of the accumulator and register columns by bits 5 and 4.
constexpr Mode kColumnModes[4] = {Mode::Immediate, Mode::Direct, Mode::Indexed,
                                  Mode::Extended};

void setPage1(OpcodePage& p) {
  fillIllegal(p, "ILL-P1");
  static const char* const row0[16] = {
      "TEST", "NOP", "IDIV", "FDIV", "LSRD", "ASLD", "TAP", "TPA",
      "INX",  "DEX", "CLV",  "SEV",  "CLC",  "SEC",  "CLI", "SEI"};
  static const char* const row1[16] = {
      "SBA",   "CBA", nullptr, nullptr, nullptr, nullptr, "TAB",   "TBA",
      nullptr, "DAA", nullptr, "ABA",   nullptr, nullptr, nullptr, nullptr};
  static const char* const row2[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS",
                                       "BNE", "BEQ", "BVC", "BVS", "BPL", "BMI",
                                       "BGE", "BLT", "BGT", "BLE"};
  static const char* const row3[16] = {
      "TSX",  "INS", "PULA", "PULB", "DES",  "TXS", "PSHA", "PSHB",
      "PULX", "RTS", "ABX",  "RTI",  "PSHX", "MUL", "WAI",  "SWI"};
  static const char* const row4[16] = {
      "NEGA", nullptr, nullptr, "COMA",  "LSRA", nullptr, "RORA",  "ASRA",
      "ASLA", "ROLA",  "DECA",  nullptr, "INCA", "TSTA",  nullptr, "CLRA"};
  static const char* const row5[16] = {
      "NEGB", nullptr, nullptr, "COMB",  "LSRB", nullptr, "RORB",  "ASRB",
      "ASLB", "ROLB",  "DECB",  nullptr, "INCB", "TSTB",  nullptr, "CLRB"};
  static const char* const memory[16] = {
      "NEG", nullptr, nullptr, "COM",   "LSR", nullptr, "ROR", "ASR",
      "ASL", "ROL",   "DEC",   nullptr, "INC", "TST",   "JMP", "CLR"};
  static const char* const regA[16] = {
      "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
      "EORA", "ADCA", "ORAA", "ADDA", "CPX",  "JSR",  "LDS",  "STS"};
  static const char* const regB[16] = {
      "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
      "EORB", "ADCB", "ORAB", "ADDB", "LDD",  "STD",  "LDX",  "STX"};
  setRow(p, 0x00, row0, Mode::Inherent);
  setRow(p, 0x10, row1, Mode::Inherent);
  p[0x12] = {"BRSET", Mode::BranchBitDirect};
  p[0x13] = {"BRCLR", Mode::BranchBitDirect};
  p[0x14] = {"BSET", Mode::BitDirect};
  p[0x15] = {"BCLR", Mode::BitDirect};
  p[0x1C] = {"BSET", Mode::BitIndexed};
  p[0x1D] = {"BCLR", Mode::BitIndexed};
  p[0x1E] = {"BRSET", Mode::BranchBitIndexed};
  p[0x1F] = {"BRCLR", Mode::BranchBitIndexed};
  setRow(p, 0x20, row2, Mode::Relative);
  setRow(p, 0x30, row3, Mode::Inherent);
  setRow(p, 0x40, row4, Mode::Inherent);
  setRow(p, 0x50, row5, Mode::Inherent);
  setRow(p, 0x60, memory, Mode::Indexed);
  setRow(p, 0x70, memory, Mode::Extended);
  for (int col = 0; col < 4; ++col) {
    setRow(p, 0x80 + 16 * col, regA, kColumnModes[col]);
    setRow(p, 0xC0 + 16 * col, regB, kColumnModes[col]);
  }
  // The immediate column's gaps hold other instructions and the
  // debugger's pseudo-instructions of the runtime system.
  p[0x4B] = {"=bkpt", Mode::Immediate};
  p[0x87] = {"=tron", Mode::Inherent};
  p[0x8D] = {"BSR", Mode::Relative};
  p[0x8F] = {"XGDX", Mode::Inherent};
  p[0xC7] = {"=troff", Mode::Inherent};
  p[0xCD] = {"ILL-P1", Mode::Illegal};  // prebyte of page 4
  p[0xCF] = {"STOP", Mode::Inherent};
}

// Sets one instruction in the four columns (immediate, direct, indexed,
// extended) given by the bits of `columns` (bit 0 immediate).
void setColumns(OpcodePage& p, int opcode, const char* name, int columns) {
  for (int col = 0; col < 4; ++col)
    if (columns & (1 << col))
      p[(opcode & 0xCF) | (col << 4)] = {name, kColumnModes[col]};
}

void setPage2(OpcodePage& p, const OpcodePage& page1) {
  fillIllegal(p, "ILL-P2");
  // These ranges are the page 1 instructions with Y in place of X.
  auto same = [&](int from, int to) {
    for (int op = from; op <= to; ++op) p[op] = page1[op];
  };
  same(0x1C, 0x1F);
  same(0x60, 0x6F);
  same(0xA0, 0xAB);
  same(0xAD, 0xAF);
  same(0xE0, 0xED);
  p[0x08] = {"INY", Mode::Inherent};
  p[0x09] = {"DEY", Mode::Inherent};
  p[0x30] = {"TSY", Mode::Inherent};
  p[0x35] = {"TYS", Mode::Inherent};
  p[0x38] = {"PULY", Mode::Inherent};
  p[0x3A] = {"ABY", Mode::Inherent};
  p[0x3C] = {"PSHY", Mode::Inherent};
  p[0x8F] = {"XGDY", Mode::Inherent};
  setColumns(p, 0x8C, "CPY", 0xF);
  setColumns(p, 0xCE, "LDY", 0xF);
  setColumns(p, 0xCF, "STY", 0xE);
}

void setPage3(OpcodePage& p) {
  fillIllegal(p, "ILL-P3");
  setColumns(p, 0x83, "CPD", 0xF);
  p[0xAC] = {"CPY", Mode::Indexed};
  p[0xEE] = {"LDY", Mode::Indexed};
  p[0xEF] = {"STY", Mode::Indexed};
}

void setPage4(OpcodePage& p) {
  fillIllegal(p, "ILL-P4");
  p[0xA3] = {"CPD", Mode::Indexed};
  p[0xAC] = {"CPX", Mode::Indexed};
  p[0xEE] = {"LDX", Mode::Indexed};
  p[0xEF] = {"STX", Mode::Indexed};
}

const OpcodeMap& opcodeMap() {
  static const OpcodeMap map = [] {
    OpcodeMap m;
    setPage1(m.page[0]);
    setPage2(m.page[1], m.page[0]);
    setPage3(m.page[2]);
    setPage4(m.page[3]);
    return m;
  }();
  return map;
}

const char kHex[] = "0123456789ABCDEF";

void appendHex(std::string& s, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    s += kHex[(value >> shift) & 0xF];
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

void operandWord(Decoder& d, const char* prefix) {
  d.line.operand += prefix;
  unsigned high = nextByte(d);
  unsigned low = nextByte(d);
  appendHex(d.line.operand, high << 8 | low, 4);
}

void indexedOperand(Decoder& d) {
  operandByte(d, "$");
  d.line.operand += ',';
  d.line.operand += d.line.indexRegister;
}

// The offset byte, written as the target: the address after the offset
// plus the offset taken as a signed byte.
void relativeOperand(Decoder& d) {
  int8_t offset = static_cast<int8_t>(nextByte(d));
  uint16_t target =
      static_cast<uint16_t>(d.line.address + d.line.length + offset);
  d.line.operand += '$';
  appendHex(d.line.operand, target, 4);
}

bool isWideImmediate(uint8_t opcode) {
  uint8_t m = opcode & 0x8F;
  return m == 0x83 || m == 0x8C || m == 0x8E;
}

void decodeOperand(Decoder& d, uint8_t opcode, Mode mode) {
  switch (mode) {
    case Mode::Illegal:
    case Mode::Inherent:
      break;
    case Mode::Immediate:
      if (isWideImmediate(opcode))
        operandWord(d, "#$");
      else
        operandByte(d, "#$");
      break;
    case Mode::Direct:
      operandByte(d, "$");
      break;
    case Mode::Extended:
      operandWord(d, "$");
      break;
    case Mode::Indexed:
      indexedOperand(d);
      break;
    case Mode::Relative:
      relativeOperand(d);
      break;
    case Mode::BitDirect:
    case Mode::BranchBitDirect:
    case Mode::BitIndexed:
    case Mode::BranchBitIndexed:
      if (mode == Mode::BitDirect || mode == Mode::BranchBitDirect)
        operandByte(d, "$");
      else
        indexedOperand(d);
      operandByte(d, " $");
      if (mode == Mode::BranchBitDirect || mode == Mode::BranchBitIndexed) {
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
  const OpcodeMap& map = opcodeMap();
  const OpcodePage* page = &map.page[0];
  uint8_t opcode = nextByte(d);
  if (opcode == 0x18) {
    page = &map.page[1];
    d.line.indexRegister = 'Y';
    opcode = nextByte(d);
  } else if (opcode == 0x1A) {
    page = &map.page[2];
    opcode = nextByte(d);
  } else if (opcode == 0xCD) {
    page = &map.page[3];
    d.line.indexRegister = 'Y';
    opcode = nextByte(d);
  }
  const Opcode& op = (*page)[opcode];
  d.line.mnemonic = op.mnemonic;
  decodeOperand(d, opcode, op.mode);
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
