// The 68HC11 instruction table: for each opcode of the four pages its
// mnemonic, addressing mode, length in bytes (prebyte included) and
// E cycles. The core takes its cycle counts from here; tools may use it
// to size and name instructions.
#pragma once
#include <array>
#include <cstdint>

enum class AddressMode : uint8_t {
  Illegal,   // traps through the illegal-opcode vector
  Prebyte,   // $18, $1A, $CD on page 1: selects another page
  Inherent,  //
  Immediate8,
  Immediate16,
  Direct,
  Extended,
  IndexedX,
  IndexedY,
  Relative,
  BitDirect,    // BSET/BCLR dd,mm
  BitIndexedX,  // BSET/BCLR ff,X,mm
  BitIndexedY,
  BranchBitDirect,    // BRSET/BRCLR dd,mm,rr
  BranchBitIndexedX,  // BRSET/BRCLR ff,X,mm,rr
  BranchBitIndexedY,
};

struct OpcodeInfo {
  // null for an illegal opcode; "TEST" ($00) has a name but traps, as it
  // runs only in the factory test mode
  const char* mnemonic = nullptr;
  AddressMode mode = AddressMode::Illegal;
  uint8_t length = 1;  // bytes, prebyte included
  uint8_t cycles = 0;  // E cycles; for an illegal opcode those of the trap
};

// The pages: 0 without prebyte, 1 after $18, 2 after $1A, 3 after $CD.
enum OpcodePage : uint8_t { kPage1 = 0, kPage2 = 1, kPage3 = 2, kPage4 = 3 };

using OpcodeTable = std::array<std::array<OpcodeInfo, 256>, 4>;
using OpcodeBytes = std::array<std::array<uint8_t, 256>, 4>;

// The page a prebyte selects, or kPage1 if the byte is no prebyte.
constexpr OpcodePage pageOfPrebyte(uint8_t byte) {
  switch (byte) {
    case 0x18:
      return kPage2;
    case 0x1A:
      return kPage3;
    case 0xCD:
      return kPage4;
    default:
      return kPage1;
  }
}

// E cycles of the illegal-opcode trap, from the fetch of the offending
// byte (a prebyte adds one cycle), and of the entry to a hardware
// interrupt (stacking and vector fetch).
constexpr uint8_t kTrapCycles = 14;
constexpr uint8_t kInterruptCycles = 14;
// A core waiting after WAI has its registers stacked already; taking the
// interrupt then costs only the vector fetch.
constexpr uint8_t kWaitVectorCycles = 2;

// The table is built at compile time, so that the core's cases can take
// their cycles from it as constants.
namespace opcode_table_detail {

using M = AddressMode;
constexpr M INH = M::Inherent, IMM = M::Immediate8, IMM16 = M::Immediate16,
            DIR = M::Direct, EXT = M::Extended, IDX = M::IndexedX,
            IDY = M::IndexedY, REL = M::Relative, BDIR = M::BitDirect,
            BIDX = M::BitIndexedX, BIDY = M::BitIndexedY,
            BRDIR = M::BranchBitDirect, BRIDX = M::BranchBitIndexedX,
            BRIDY = M::BranchBitIndexedY;

struct Entry {
  uint8_t page;
  uint8_t opcode;
  const char* mnemonic;
  AddressMode mode;
  uint8_t cycles;
};

// Every legal opcode with its E cycles, page by page, in the order of the
// opcode maps of the reference manual.
inline constexpr Entry kEntries[] = {
    // page 1, rows $0x-$3x
    {0, 0x01, "NOP", INH, 2},
    {0, 0x02, "IDIV", INH, 41},
    {0, 0x03, "FDIV", INH, 41},
    {0, 0x04, "LSRD", INH, 3},
    {0, 0x05, "ASLD", INH, 3},
    {0, 0x06, "TAP", INH, 2},
    {0, 0x07, "TPA", INH, 2},
    {0, 0x08, "INX", INH, 3},
    {0, 0x09, "DEX", INH, 3},
    {0, 0x0A, "CLV", INH, 2},
    {0, 0x0B, "SEV", INH, 2},
    {0, 0x0C, "CLC", INH, 2},
    {0, 0x0D, "SEC", INH, 2},
    {0, 0x0E, "CLI", INH, 2},
    {0, 0x0F, "SEI", INH, 2},
    {0, 0x10, "SBA", INH, 2},
    {0, 0x11, "CBA", INH, 2},
    {0, 0x12, "BRSET", BRDIR, 6},
    {0, 0x13, "BRCLR", BRDIR, 6},
    {0, 0x14, "BSET", BDIR, 6},
    {0, 0x15, "BCLR", BDIR, 6},
    {0, 0x16, "TAB", INH, 2},
    {0, 0x17, "TBA", INH, 2},
    {0, 0x19, "DAA", INH, 2},
    {0, 0x1B, "ABA", INH, 2},
    {0, 0x1C, "BSET", BIDX, 7},
    {0, 0x1D, "BCLR", BIDX, 7},
    {0, 0x1E, "BRSET", BRIDX, 7},
    {0, 0x1F, "BRCLR", BRIDX, 7},
    {0, 0x20, "BRA", REL, 3},
    {0, 0x21, "BRN", REL, 3},
    {0, 0x22, "BHI", REL, 3},
    {0, 0x23, "BLS", REL, 3},
    {0, 0x24, "BCC", REL, 3},
    {0, 0x25, "BCS", REL, 3},
    {0, 0x26, "BNE", REL, 3},
    {0, 0x27, "BEQ", REL, 3},
    {0, 0x28, "BVC", REL, 3},
    {0, 0x29, "BVS", REL, 3},
    {0, 0x2A, "BPL", REL, 3},
    {0, 0x2B, "BMI", REL, 3},
    {0, 0x2C, "BGE", REL, 3},
    {0, 0x2D, "BLT", REL, 3},
    {0, 0x2E, "BGT", REL, 3},
    {0, 0x2F, "BLE", REL, 3},
    {0, 0x30, "TSX", INH, 3},
    {0, 0x31, "INS", INH, 3},
    {0, 0x32, "PULA", INH, 4},
    {0, 0x33, "PULB", INH, 4},
    {0, 0x34, "DES", INH, 3},
    {0, 0x35, "TXS", INH, 3},
    {0, 0x36, "PSHA", INH, 3},
    {0, 0x37, "PSHB", INH, 3},
    {0, 0x38, "PULX", INH, 5},
    {0, 0x39, "RTS", INH, 5},
    {0, 0x3A, "ABX", INH, 3},
    {0, 0x3B, "RTI", INH, 12},
    {0, 0x3C, "PSHX", INH, 4},
    {0, 0x3D, "MUL", INH, 10},
    {0, 0x3E, "WAI", INH, 14},
    {0, 0x3F, "SWI", INH, 14},
    // page 1, accumulator A and B
    {0, 0x40, "NEGA", INH, 2},
    {0, 0x43, "COMA", INH, 2},
    {0, 0x44, "LSRA", INH, 2},
    {0, 0x46, "RORA", INH, 2},
    {0, 0x47, "ASRA", INH, 2},
    {0, 0x48, "ASLA", INH, 2},
    {0, 0x49, "ROLA", INH, 2},
    {0, 0x4A, "DECA", INH, 2},
    {0, 0x4C, "INCA", INH, 2},
    {0, 0x4D, "TSTA", INH, 2},
    {0, 0x4F, "CLRA", INH, 2},
    {0, 0x50, "NEGB", INH, 2},
    {0, 0x53, "COMB", INH, 2},
    {0, 0x54, "LSRB", INH, 2},
    {0, 0x56, "RORB", INH, 2},
    {0, 0x57, "ASRB", INH, 2},
    {0, 0x58, "ASLB", INH, 2},
    {0, 0x59, "ROLB", INH, 2},
    {0, 0x5A, "DECB", INH, 2},
    {0, 0x5C, "INCB", INH, 2},
    {0, 0x5D, "TSTB", INH, 2},
    {0, 0x5F, "CLRB", INH, 2},
    // page 1, memory read-modify-write
    {0, 0x60, "NEG", IDX, 6},
    {0, 0x63, "COM", IDX, 6},
    {0, 0x64, "LSR", IDX, 6},
    {0, 0x66, "ROR", IDX, 6},
    {0, 0x67, "ASR", IDX, 6},
    {0, 0x68, "ASL", IDX, 6},
    {0, 0x69, "ROL", IDX, 6},
    {0, 0x6A, "DEC", IDX, 6},
    {0, 0x6C, "INC", IDX, 6},
    {0, 0x6D, "TST", IDX, 6},
    {0, 0x6E, "JMP", IDX, 3},
    {0, 0x6F, "CLR", IDX, 6},
    {0, 0x70, "NEG", EXT, 6},
    {0, 0x73, "COM", EXT, 6},
    {0, 0x74, "LSR", EXT, 6},
    {0, 0x76, "ROR", EXT, 6},
    {0, 0x77, "ASR", EXT, 6},
    {0, 0x78, "ASL", EXT, 6},
    {0, 0x79, "ROL", EXT, 6},
    {0, 0x7A, "DEC", EXT, 6},
    {0, 0x7C, "INC", EXT, 6},
    {0, 0x7D, "TST", EXT, 6},
    {0, 0x7E, "JMP", EXT, 3},
    {0, 0x7F, "CLR", EXT, 6},
    // page 1, accumulator A / D, X and S: immediate
    {0, 0x80, "SUBA", IMM, 2},
    {0, 0x81, "CMPA", IMM, 2},
    {0, 0x82, "SBCA", IMM, 2},
    {0, 0x83, "SUBD", IMM16, 4},
    {0, 0x84, "ANDA", IMM, 2},
    {0, 0x85, "BITA", IMM, 2},
    {0, 0x86, "LDAA", IMM, 2},
    {0, 0x88, "EORA", IMM, 2},
    {0, 0x89, "ADCA", IMM, 2},
    {0, 0x8A, "ORAA", IMM, 2},
    {0, 0x8B, "ADDA", IMM, 2},
    {0, 0x8C, "CPX", IMM16, 4},
    {0, 0x8D, "BSR", REL, 6},
    {0, 0x8E, "LDS", IMM16, 3},
    {0, 0x8F, "XGDX", INH, 3},
    // direct
    {0, 0x90, "SUBA", DIR, 3},
    {0, 0x91, "CMPA", DIR, 3},
    {0, 0x92, "SBCA", DIR, 3},
    {0, 0x93, "SUBD", DIR, 5},
    {0, 0x94, "ANDA", DIR, 3},
    {0, 0x95, "BITA", DIR, 3},
    {0, 0x96, "LDAA", DIR, 3},
    {0, 0x97, "STAA", DIR, 3},
    {0, 0x98, "EORA", DIR, 3},
    {0, 0x99, "ADCA", DIR, 3},
    {0, 0x9A, "ORAA", DIR, 3},
    {0, 0x9B, "ADDA", DIR, 3},
    {0, 0x9C, "CPX", DIR, 5},
    {0, 0x9D, "JSR", DIR, 5},
    {0, 0x9E, "LDS", DIR, 4},
    {0, 0x9F, "STS", DIR, 4},
    // indexed by X
    {0, 0xA0, "SUBA", IDX, 4},
    {0, 0xA1, "CMPA", IDX, 4},
    {0, 0xA2, "SBCA", IDX, 4},
    {0, 0xA3, "SUBD", IDX, 6},
    {0, 0xA4, "ANDA", IDX, 4},
    {0, 0xA5, "BITA", IDX, 4},
    {0, 0xA6, "LDAA", IDX, 4},
    {0, 0xA7, "STAA", IDX, 4},
    {0, 0xA8, "EORA", IDX, 4},
    {0, 0xA9, "ADCA", IDX, 4},
    {0, 0xAA, "ORAA", IDX, 4},
    {0, 0xAB, "ADDA", IDX, 4},
    {0, 0xAC, "CPX", IDX, 6},
    {0, 0xAD, "JSR", IDX, 6},
    {0, 0xAE, "LDS", IDX, 5},
    {0, 0xAF, "STS", IDX, 5},
    // extended
    {0, 0xB0, "SUBA", EXT, 4},
    {0, 0xB1, "CMPA", EXT, 4},
    {0, 0xB2, "SBCA", EXT, 4},
    {0, 0xB3, "SUBD", EXT, 6},
    {0, 0xB4, "ANDA", EXT, 4},
    {0, 0xB5, "BITA", EXT, 4},
    {0, 0xB6, "LDAA", EXT, 4},
    {0, 0xB7, "STAA", EXT, 4},
    {0, 0xB8, "EORA", EXT, 4},
    {0, 0xB9, "ADCA", EXT, 4},
    {0, 0xBA, "ORAA", EXT, 4},
    {0, 0xBB, "ADDA", EXT, 4},
    {0, 0xBC, "CPX", EXT, 6},
    {0, 0xBD, "JSR", EXT, 6},
    {0, 0xBE, "LDS", EXT, 5},
    {0, 0xBF, "STS", EXT, 5},
    // page 1, accumulator B / D and X: immediate
    {0, 0xC0, "SUBB", IMM, 2},
    {0, 0xC1, "CMPB", IMM, 2},
    {0, 0xC2, "SBCB", IMM, 2},
    {0, 0xC3, "ADDD", IMM16, 4},
    {0, 0xC4, "ANDB", IMM, 2},
    {0, 0xC5, "BITB", IMM, 2},
    {0, 0xC6, "LDAB", IMM, 2},
    {0, 0xC8, "EORB", IMM, 2},
    {0, 0xC9, "ADCB", IMM, 2},
    {0, 0xCA, "ORAB", IMM, 2},
    {0, 0xCB, "ADDB", IMM, 2},
    {0, 0xCC, "LDD", IMM16, 3},
    {0, 0xCE, "LDX", IMM16, 3},
    {0, 0xCF, "STOP", INH, 2},
    // direct
    {0, 0xD0, "SUBB", DIR, 3},
    {0, 0xD1, "CMPB", DIR, 3},
    {0, 0xD2, "SBCB", DIR, 3},
    {0, 0xD3, "ADDD", DIR, 5},
    {0, 0xD4, "ANDB", DIR, 3},
    {0, 0xD5, "BITB", DIR, 3},
    {0, 0xD6, "LDAB", DIR, 3},
    {0, 0xD7, "STAB", DIR, 3},
    {0, 0xD8, "EORB", DIR, 3},
    {0, 0xD9, "ADCB", DIR, 3},
    {0, 0xDA, "ORAB", DIR, 3},
    {0, 0xDB, "ADDB", DIR, 3},
    {0, 0xDC, "LDD", DIR, 4},
    {0, 0xDD, "STD", DIR, 4},
    {0, 0xDE, "LDX", DIR, 4},
    {0, 0xDF, "STX", DIR, 4},
    // indexed by X
    {0, 0xE0, "SUBB", IDX, 4},
    {0, 0xE1, "CMPB", IDX, 4},
    {0, 0xE2, "SBCB", IDX, 4},
    {0, 0xE3, "ADDD", IDX, 6},
    {0, 0xE4, "ANDB", IDX, 4},
    {0, 0xE5, "BITB", IDX, 4},
    {0, 0xE6, "LDAB", IDX, 4},
    {0, 0xE7, "STAB", IDX, 4},
    {0, 0xE8, "EORB", IDX, 4},
    {0, 0xE9, "ADCB", IDX, 4},
    {0, 0xEA, "ORAB", IDX, 4},
    {0, 0xEB, "ADDB", IDX, 4},
    {0, 0xEC, "LDD", IDX, 5},
    {0, 0xED, "STD", IDX, 5},
    {0, 0xEE, "LDX", IDX, 5},
    {0, 0xEF, "STX", IDX, 5},
    // extended
    {0, 0xF0, "SUBB", EXT, 4},
    {0, 0xF1, "CMPB", EXT, 4},
    {0, 0xF2, "SBCB", EXT, 4},
    {0, 0xF3, "ADDD", EXT, 6},
    {0, 0xF4, "ANDB", EXT, 4},
    {0, 0xF5, "BITB", EXT, 4},
    {0, 0xF6, "LDAB", EXT, 4},
    {0, 0xF7, "STAB", EXT, 4},
    {0, 0xF8, "EORB", EXT, 4},
    {0, 0xF9, "ADCB", EXT, 4},
    {0, 0xFA, "ORAB", EXT, 4},
    {0, 0xFB, "ADDB", EXT, 4},
    {0, 0xFC, "LDD", EXT, 5},
    {0, 0xFD, "STD", EXT, 5},
    {0, 0xFE, "LDX", EXT, 5},
    {0, 0xFF, "STX", EXT, 5},

    // page 2 ($18): the instructions of X for Y, and indexed by Y
    {1, 0x08, "INY", INH, 4},
    {1, 0x09, "DEY", INH, 4},
    {1, 0x1C, "BSET", BIDY, 8},
    {1, 0x1D, "BCLR", BIDY, 8},
    {1, 0x1E, "BRSET", BRIDY, 8},
    {1, 0x1F, "BRCLR", BRIDY, 8},
    {1, 0x30, "TSY", INH, 4},
    {1, 0x35, "TYS", INH, 4},
    {1, 0x38, "PULY", INH, 6},
    {1, 0x3A, "ABY", INH, 4},
    {1, 0x3C, "PSHY", INH, 5},
    {1, 0x60, "NEG", IDY, 7},
    {1, 0x63, "COM", IDY, 7},
    {1, 0x64, "LSR", IDY, 7},
    {1, 0x66, "ROR", IDY, 7},
    {1, 0x67, "ASR", IDY, 7},
    {1, 0x68, "ASL", IDY, 7},
    {1, 0x69, "ROL", IDY, 7},
    {1, 0x6A, "DEC", IDY, 7},
    {1, 0x6C, "INC", IDY, 7},
    {1, 0x6D, "TST", IDY, 7},
    {1, 0x6E, "JMP", IDY, 4},
    {1, 0x6F, "CLR", IDY, 7},
    {1, 0x8C, "CPY", IMM16, 5},
    {1, 0x8F, "XGDY", INH, 4},
    {1, 0x9C, "CPY", DIR, 6},
    {1, 0xA0, "SUBA", IDY, 5},
    {1, 0xA1, "CMPA", IDY, 5},
    {1, 0xA2, "SBCA", IDY, 5},
    {1, 0xA3, "SUBD", IDY, 7},
    {1, 0xA4, "ANDA", IDY, 5},
    {1, 0xA5, "BITA", IDY, 5},
    {1, 0xA6, "LDAA", IDY, 5},
    {1, 0xA7, "STAA", IDY, 5},
    {1, 0xA8, "EORA", IDY, 5},
    {1, 0xA9, "ADCA", IDY, 5},
    {1, 0xAA, "ORAA", IDY, 5},
    {1, 0xAB, "ADDA", IDY, 5},
    {1, 0xAC, "CPY", IDY, 7},
    {1, 0xAD, "JSR", IDY, 7},
    {1, 0xAE, "LDS", IDY, 6},
    {1, 0xAF, "STS", IDY, 6},
    {1, 0xBC, "CPY", EXT, 7},
    {1, 0xCE, "LDY", IMM16, 4},
    {1, 0xDE, "LDY", DIR, 5},
    {1, 0xDF, "STY", DIR, 5},
    {1, 0xE0, "SUBB", IDY, 5},
    {1, 0xE1, "CMPB", IDY, 5},
    {1, 0xE2, "SBCB", IDY, 5},
    {1, 0xE3, "ADDD", IDY, 7},
    {1, 0xE4, "ANDB", IDY, 5},
    {1, 0xE5, "BITB", IDY, 5},
    {1, 0xE6, "LDAB", IDY, 5},
    {1, 0xE7, "STAB", IDY, 5},
    {1, 0xE8, "EORB", IDY, 5},
    {1, 0xE9, "ADCB", IDY, 5},
    {1, 0xEA, "ORAB", IDY, 5},
    {1, 0xEB, "ADDB", IDY, 5},
    {1, 0xEC, "LDD", IDY, 6},
    {1, 0xED, "STD", IDY, 6},
    {1, 0xEE, "LDY", IDY, 6},
    {1, 0xEF, "STY", IDY, 6},
    {1, 0xFE, "LDY", EXT, 6},
    {1, 0xFF, "STY", EXT, 6},

    // page 3 ($1A): CPD, and Y with an X index
    {2, 0x83, "CPD", IMM16, 5},
    {2, 0x93, "CPD", DIR, 6},
    {2, 0xA3, "CPD", IDX, 7},
    {2, 0xAC, "CPY", IDX, 7},
    {2, 0xB3, "CPD", EXT, 7},
    {2, 0xEE, "LDY", IDX, 6},
    {2, 0xEF, "STY", IDX, 6},

    // page 4 ($CD): CPD, and X with a Y index
    {3, 0xA3, "CPD", IDY, 7},
    {3, 0xAC, "CPX", IDY, 7},
    {3, 0xEE, "LDX", IDY, 6},
    {3, 0xEF, "STX", IDY, 6},
};

constexpr uint8_t lengthOf(AddressMode mode) {
  switch (mode) {
    case M::Illegal:
    case M::Prebyte:
    case M::Inherent:
      return 1;
    case M::Immediate8:
    case M::Direct:
    case M::IndexedX:
    case M::IndexedY:
    case M::Relative:
      return 2;
    case M::Immediate16:
    case M::Extended:
    case M::BitDirect:
    case M::BitIndexedX:
    case M::BitIndexedY:
      return 3;
    case M::BranchBitDirect:
    case M::BranchBitIndexedX:
    case M::BranchBitIndexedY:
      return 4;
  }
  return 1;
}

using Table = OpcodeTable;

constexpr Table buildTable() {
  Table t{};
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) {
      // An undefined byte after a prebyte traps one cycle later.
      uint8_t prebyte = page == 0 ? 0 : 1;
      t[page][op] = {nullptr, M::Illegal, uint8_t(1 + prebyte),
                     uint8_t(kTrapCycles + prebyte)};
    }
  t[0][0x00].mnemonic = "TEST";
  for (uint8_t prebyte : {0x18, 0x1A, 0xCD})
    t[0][prebyte] = {nullptr, M::Prebyte, 1, 0};
  for (const Entry& e : kEntries) {
    uint8_t prebyte = e.page == 0 ? 0 : 1;
    t[e.page][e.opcode] = {e.mnemonic, e.mode,
                           uint8_t(lengthOf(e.mode) + prebyte), e.cycles};
  }
  return t;
}

constexpr OpcodeBytes column(const OpcodeTable& t, uint8_t OpcodeInfo::*field) {
  OpcodeBytes bytes{};
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) bytes[page][op] = t[page][op].*field;
  return bytes;
}

}  // namespace opcode_table_detail

// Every instruction the core runs, one entry each (page, opcode, mnemonic,
// mode, cycles): the list kOpcodeTable is built from.
using Instruction = opcode_table_detail::Entry;
inline constexpr auto& kInstructions = opcode_table_detail::kEntries;

// The prebyte that selects a page (0 for page 1).
inline constexpr uint8_t kPagePrebyte[4] = {0x00, 0x18, 0x1A, 0xCD};

inline constexpr OpcodeTable kOpcodeTable =
    opcode_table_detail::buildTable();  // [page][opcode]

// The cycles and lengths of kOpcodeTable again, packed: one byte each.
inline constexpr OpcodeBytes kOpcodeCycles =
    opcode_table_detail::column(kOpcodeTable, &OpcodeInfo::cycles);
inline constexpr OpcodeBytes kOpcodeLengths =
    opcode_table_detail::column(kOpcodeTable, &OpcodeInfo::length);
