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
extern const OpcodeTable kOpcodeTable;  // [page][opcode]

// The cycles and lengths of kOpcodeTable again, packed for the core's
// dispatch: one byte each.
using OpcodeBytes = std::array<std::array<uint8_t, 256>, 4>;
extern const OpcodeBytes kOpcodeCycles;   // [page][opcode]
extern const OpcodeBytes kOpcodeLengths;  // [page][opcode]

// The page a prebyte selects, or kPage1 if the byte is no prebyte.
OpcodePage pageOfPrebyte(uint8_t byte);

// E cycles of the illegal-opcode trap, from the fetch of the offending
// byte (a prebyte adds one cycle), and of the entry to a hardware
// interrupt (stacking and vector fetch).
constexpr uint8_t kTrapCycles = 14;
constexpr uint8_t kInterruptCycles = 14;
// A core waiting after WAI has its registers stacked already; taking the
// interrupt then costs only the vector fetch.
constexpr uint8_t kWaitVectorCycles = 2;
