// Named opcodes for the code the compilers emit: Op::TSX, Op::LDAA_IMM,
// Op::CPD_IDX, ... Each name is the mnemonic, for an instruction with an
// operand followed by its form (_IMM, _DIR, _EXT, _IDX, _IDY; the bit
// instructions take the form of their address). A name's value is looked
// up in the instruction table at compile time, so it cannot carry another
// byte than the one the core runs and the Assembler writes: the prebyte
// in the high byte ($18, $1A, $CD, or 0 for none), the opcode in the low.
#pragma once
#include <cstdint>

#include "board/opcode_table.h"

namespace op_detail {

// The operand form a name's suffix stands for.
enum class Form : uint8_t { None, Imm, Dir, Ext, Idx, Idy };

// Folds the table's addressing modes into the few forms the suffixes can tell apart. valueOf
// compares the result with the form it wants, so a mode that is to be reached through a suffix
// needs a case here; one that falls to the default matches only a name without a suffix.
constexpr Form formOf(AddressMode m) {
  switch (m) {
    // Operands of one and of two bytes share the suffix, as in LDAA_IMM and LDD_IMM. This stays
    // unambiguous because a 6811 mnemonic takes immediate operands of one width only, that of its
    // register.
    case AddressMode::Immediate8:
    case AddressMode::Immediate16:
      return Form::Imm;
    // The bit instructions also carry a mask, and BRSET and BRCLR a branch distance, but only the
    // way the address is given picks the form: BRSET_DIR for a direct address, BRSET_IDX for one
    // relative to X.
    case AddressMode::Direct:
    case AddressMode::BitDirect:
    case AddressMode::BranchBitDirect:
      return Form::Dir;
    case AddressMode::Extended:
      return Form::Ext;
    case AddressMode::IndexedX:
    case AddressMode::BitIndexedX:
    case AddressMode::BranchBitIndexedX:
      return Form::Idx;
    case AddressMode::IndexedY:
    case AddressMode::BitIndexedY:
    case AddressMode::BranchBitIndexedY:
      return Form::Idy;
    default:
      return Form::None;
  }
}

// The suffixes of the names.
constexpr Form IMM = Form::Imm, DIR = Form::Dir, EXT = Form::Ext,
               IDX = Form::Idx, IDY = Form::Idy;

// Compares C strings within a constant expression, where std::strcmp cannot be relied on. The loop
// stops at the first difference or at the end of a.
constexpr bool sameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // True only if both strings ended together. TST against TSTA stops with a terminator facing an
  // A, so a mnemonic is not taken for a longer one that begins with it.
  return *a == *b;
}

// Indexed by the page number of the opcode tables; page 0 holds the instructions without a
// prebyte. valueOf goes from page to prebyte and lengthOf searches back from prebyte to page, so
// the order must stay that of the tables, or names get a wrong prebyte and lengths come from a
// wrong page.
constexpr uint8_t kPrebytes[4] = {0x00, 0x18, 0x1A, 0xCD};

// Prebyte and opcode of the table's entry for a mnemonic in a form; a
// name the table does not hold stops the compilation.
constexpr uint16_t valueOf(const char* mnemonic, Form form) {
  // Mnemonic and form must both match, since LDAA alone has several entries. For CPD_IMM, page 2
  // and opcode $83 give $1A << 8 | $83 = $1A83; LDAA_IMM on page 0 gives $0086.
  for (const opcode_table_detail::Entry& e : opcode_table_detail::kEntries)
    if (formOf(e.mode) == form && sameName(e.mnemonic, mnemonic))
      return static_cast<uint16_t>(kPrebytes[e.page] << 8 | e.opcode);
  // Reached only when no entry matched. A throw cannot be evaluated in a constant expression, and
  // the value of an enumerator must be one, so a misspelt mnemonic or a form the instruction lacks
  // becomes a compile error in Op.
  throw "no such instruction in the table";
}

}  // namespace op_detail

// Every instruction of the table: X(mnemonic, form) for one with an
// operand, X0(mnemonic) for one without (inherent or a branch).
#define WB_OPCODES(X, X0) \
  X0(NOP)                 \
  X0(IDIV)                \
  X0(FDIV)                \
  X0(LSRD)                \
  X0(ASLD)                \
  X0(TAP)                 \
  X0(TPA)                 \
  X0(INX)                 \
  X0(DEX)                 \
  X0(CLV)                 \
  X0(SEV)                 \
  X0(CLC)                 \
  X0(SEC)                 \
  X0(CLI)                 \
  X0(SEI)                 \
  X0(SBA)                 \
  X0(CBA)                 \
  X(BRSET, DIR)           \
  X(BRCLR, DIR)           \
  X(BSET, DIR)            \
  X(BCLR, DIR)            \
  X0(TAB)                 \
  X0(TBA)                 \
  X0(DAA)                 \
  X0(ABA)                 \
  X(BSET, IDX)            \
  X(BCLR, IDX)            \
  X(BRSET, IDX)           \
  X(BRCLR, IDX)           \
  X0(BRA)                 \
  X0(BRN)                 \
  X0(BHI)                 \
  X0(BLS)                 \
  X0(BCC)                 \
  X0(BCS)                 \
  X0(BNE)                 \
  X0(BEQ)                 \
  X0(BVC)                 \
  X0(BVS)                 \
  X0(BPL)                 \
  X0(BMI)                 \
  X0(BGE)                 \
  X0(BLT)                 \
  X0(BGT)                 \
  X0(BLE)                 \
  X0(TSX)                 \
  X0(INS)                 \
  X0(PULA)                \
  X0(PULB)                \
  X0(DES)                 \
  X0(TXS)                 \
  X0(PSHA)                \
  X0(PSHB)                \
  X0(PULX)                \
  X0(RTS)                 \
  X0(ABX)                 \
  X0(RTI)                 \
  X0(PSHX)                \
  X0(MUL)                 \
  X0(WAI)                 \
  X0(SWI)                 \
  X0(NEGA)                \
  X0(COMA)                \
  X0(LSRA)                \
  X0(RORA)                \
  X0(ASRA)                \
  X0(ASLA)                \
  X0(ROLA)                \
  X0(DECA)                \
  X0(INCA)                \
  X0(TSTA)                \
  X0(CLRA)                \
  X0(NEGB)                \
  X0(COMB)                \
  X0(LSRB)                \
  X0(RORB)                \
  X0(ASRB)                \
  X0(ASLB)                \
  X0(ROLB)                \
  X0(DECB)                \
  X0(INCB)                \
  X0(TSTB)                \
  X0(CLRB)                \
  X(NEG, IDX)             \
  X(COM, IDX)             \
  X(LSR, IDX)             \
  X(ROR, IDX)             \
  X(ASR, IDX)             \
  X(ASL, IDX)             \
  X(ROL, IDX)             \
  X(DEC, IDX)             \
  X(INC, IDX)             \
  X(TST, IDX)             \
  X(JMP, IDX)             \
  X(CLR, IDX)             \
  X(NEG, EXT)             \
  X(COM, EXT)             \
  X(LSR, EXT)             \
  X(ROR, EXT)             \
  X(ASR, EXT)             \
  X(ASL, EXT)             \
  X(ROL, EXT)             \
  X(DEC, EXT)             \
  X(INC, EXT)             \
  X(TST, EXT)             \
  X(JMP, EXT)             \
  X(CLR, EXT)             \
  X(SUBA, IMM)            \
  X(CMPA, IMM)            \
  X(SBCA, IMM)            \
  X(SUBD, IMM)            \
  X(ANDA, IMM)            \
  X(BITA, IMM)            \
  X(LDAA, IMM)            \
  X(EORA, IMM)            \
  X(ADCA, IMM)            \
  X(ORAA, IMM)            \
  X(ADDA, IMM)            \
  X(CPX, IMM)             \
  X0(BSR)                 \
  X(LDS, IMM)             \
  X0(XGDX)                \
  X(SUBA, DIR)            \
  X(CMPA, DIR)            \
  X(SBCA, DIR)            \
  X(SUBD, DIR)            \
  X(ANDA, DIR)            \
  X(BITA, DIR)            \
  X(LDAA, DIR)            \
  X(STAA, DIR)            \
  X(EORA, DIR)            \
  X(ADCA, DIR)            \
  X(ORAA, DIR)            \
  X(ADDA, DIR)            \
  X(CPX, DIR)             \
  X(JSR, DIR)             \
  X(LDS, DIR)             \
  X(STS, DIR)             \
  X(SUBA, IDX)            \
  X(CMPA, IDX)            \
  X(SBCA, IDX)            \
  X(SUBD, IDX)            \
  X(ANDA, IDX)            \
  X(BITA, IDX)            \
  X(LDAA, IDX)            \
  X(STAA, IDX)            \
  X(EORA, IDX)            \
  X(ADCA, IDX)            \
  X(ORAA, IDX)            \
  X(ADDA, IDX)            \
  X(CPX, IDX)             \
  X(JSR, IDX)             \
  X(LDS, IDX)             \
  X(STS, IDX)             \
  X(SUBA, EXT)            \
  X(CMPA, EXT)            \
  X(SBCA, EXT)            \
  X(SUBD, EXT)            \
  X(ANDA, EXT)            \
  X(BITA, EXT)            \
  X(LDAA, EXT)            \
  X(STAA, EXT)            \
  X(EORA, EXT)            \
  X(ADCA, EXT)            \
  X(ORAA, EXT)            \
  X(ADDA, EXT)            \
  X(CPX, EXT)             \
  X(JSR, EXT)             \
  X(LDS, EXT)             \
  X(STS, EXT)             \
  X(SUBB, IMM)            \
  X(CMPB, IMM)            \
  X(SBCB, IMM)            \
  X(ADDD, IMM)            \
  X(ANDB, IMM)            \
  X(BITB, IMM)            \
  X(LDAB, IMM)            \
  X(EORB, IMM)            \
  X(ADCB, IMM)            \
  X(ORAB, IMM)            \
  X(ADDB, IMM)            \
  X(LDD, IMM)             \
  X(LDX, IMM)             \
  X0(STOP)                \
  X(SUBB, DIR)            \
  X(CMPB, DIR)            \
  X(SBCB, DIR)            \
  X(ADDD, DIR)            \
  X(ANDB, DIR)            \
  X(BITB, DIR)            \
  X(LDAB, DIR)            \
  X(STAB, DIR)            \
  X(EORB, DIR)            \
  X(ADCB, DIR)            \
  X(ORAB, DIR)            \
  X(ADDB, DIR)            \
  X(LDD, DIR)             \
  X(STD, DIR)             \
  X(LDX, DIR)             \
  X(STX, DIR)             \
  X(SUBB, IDX)            \
  X(CMPB, IDX)            \
  X(SBCB, IDX)            \
  X(ADDD, IDX)            \
  X(ANDB, IDX)            \
  X(BITB, IDX)            \
  X(LDAB, IDX)            \
  X(STAB, IDX)            \
  X(EORB, IDX)            \
  X(ADCB, IDX)            \
  X(ORAB, IDX)            \
  X(ADDB, IDX)            \
  X(LDD, IDX)             \
  X(STD, IDX)             \
  X(LDX, IDX)             \
  X(STX, IDX)             \
  X(SUBB, EXT)            \
  X(CMPB, EXT)            \
  X(SBCB, EXT)            \
  X(ADDD, EXT)            \
  X(ANDB, EXT)            \
  X(BITB, EXT)            \
  X(LDAB, EXT)            \
  X(STAB, EXT)            \
  X(EORB, EXT)            \
  X(ADCB, EXT)            \
  X(ORAB, EXT)            \
  X(ADDB, EXT)            \
  X(LDD, EXT)             \
  X(STD, EXT)             \
  X(LDX, EXT)             \
  X(STX, EXT)             \
  X0(INY)                 \
  X0(DEY)                 \
  X(BSET, IDY)            \
  X(BCLR, IDY)            \
  X(BRSET, IDY)           \
  X(BRCLR, IDY)           \
  X0(TSY)                 \
  X0(TYS)                 \
  X0(PULY)                \
  X0(ABY)                 \
  X0(PSHY)                \
  X(NEG, IDY)             \
  X(COM, IDY)             \
  X(LSR, IDY)             \
  X(ROR, IDY)             \
  X(ASR, IDY)             \
  X(ASL, IDY)             \
  X(ROL, IDY)             \
  X(DEC, IDY)             \
  X(INC, IDY)             \
  X(TST, IDY)             \
  X(JMP, IDY)             \
  X(CLR, IDY)             \
  X(CPY, IMM)             \
  X0(XGDY)                \
  X(CPY, DIR)             \
  X(SUBA, IDY)            \
  X(CMPA, IDY)            \
  X(SBCA, IDY)            \
  X(SUBD, IDY)            \
  X(ANDA, IDY)            \
  X(BITA, IDY)            \
  X(LDAA, IDY)            \
  X(STAA, IDY)            \
  X(EORA, IDY)            \
  X(ADCA, IDY)            \
  X(ORAA, IDY)            \
  X(ADDA, IDY)            \
  X(CPY, IDY)             \
  X(JSR, IDY)             \
  X(LDS, IDY)             \
  X(STS, IDY)             \
  X(CPY, EXT)             \
  X(LDY, IMM)             \
  X(LDY, DIR)             \
  X(STY, DIR)             \
  X(SUBB, IDY)            \
  X(CMPB, IDY)            \
  X(SBCB, IDY)            \
  X(ADDD, IDY)            \
  X(ANDB, IDY)            \
  X(BITB, IDY)            \
  X(LDAB, IDY)            \
  X(STAB, IDY)            \
  X(EORB, IDY)            \
  X(ADCB, IDY)            \
  X(ORAB, IDY)            \
  X(ADDB, IDY)            \
  X(LDD, IDY)             \
  X(STD, IDY)             \
  X(LDY, IDY)             \
  X(STY, IDY)             \
  X(LDY, EXT)             \
  X(STY, EXT)             \
  X(CPD, IMM)             \
  X(CPD, DIR)             \
  X(CPD, IDX)             \
  X(CPY, IDX)             \
  X(CPD, EXT)             \
  X(LDY, IDX)             \
  X(STY, IDX)             \
  X(CPD, IDY)             \
  X(CPX, IDY)             \
  X(LDX, IDY)             \
  X(STX, IDY)

// Turns X(LDAA, IMM) into LDAA_IMM = valueOf("LDAA", IMM) with a comma after it. The form is both
// pasted into the name and used as a constant, so the list must spell it like one of the five
// constants in op_detail.
#define WB_OP_FORM(mnemonic, form) \
  mnemonic##_##form = op_detail::valueOf(#mnemonic, op_detail::form),
// Turns X0(TSX) into TSX = valueOf("TSX", Form::None). An instruction entered under the wrong
// macro, such as X0(LDAA), finds no entry and does not compile.
#define WB_OP_PLAIN(mnemonic) \
  mnemonic = op_detail::valueOf(#mnemonic, op_detail::Form::None),

// Being scoped, the names do not meet others in the program, and a value does not become a byte by
// itself: prebyteOf and opcodeOf take it apart. A new instruction must be in the opcode table and
// in WB_OPCODES as well; one that is only in the table gets no name.
enum class Op : uint16_t {
  WB_OPCODES(WB_OP_FORM, WB_OP_PLAIN)
  // The board's own instructions: opcodes the core traps as illegal and
  // the firmware's trap handler carries out.
  TRON = 0x87,   // trace on
  TROFF = 0xC7,  // trace off
  EOP = 0x4E,    // end of program: back to the monitor
  BKPT = 0x4B,   // breakpoint, followed by its number
};

#undef WB_OP_FORM
#undef WB_OP_PLAIN

// The four opcodes above are written as numbers and bypass valueOf, so this ties them to the
// table. They have no prebyte, hence page 0. If the table gave one of them a meaning, the core
// would run that and the trap handler would not be called. A further board instruction needs its
// own line here.
static_assert(kOpcodeTable[0][0x87].mode == AddressMode::Illegal &&
                  kOpcodeTable[0][0xC7].mode == AddressMode::Illegal &&
                  kOpcodeTable[0][0x4E].mode == AddressMode::Illegal &&
                  kOpcodeTable[0][0x4B].mode == AddressMode::Illegal,
              "the board's instructions must trap in the core");

// The prebyte of an instruction, or 0 if it has none.
constexpr uint8_t prebyteOf(Op op) {
  // $1A83 gives $1A and $0086 gives 0. The 0 is a mark, not a byte of the instruction, so code
  // that emits an Op writes this byte only when it is not 0.
  return static_cast<uint8_t>(static_cast<uint16_t>(op) >> 8);
}
// The low byte alone does not identify an instruction that has a prebyte: CPD_IMM ($1A83) and
// SUBD_IMM ($0083) both give $83. Comparing one byte of code with it, as usesRuntimeTop does for
// JMP_EXT, suits instructions without a prebyte.
constexpr uint8_t opcodeOf(Op op) {
  return static_cast<uint8_t>(static_cast<uint16_t>(op));
}
// Its length in bytes, prebyte and operands included (the board's BKPT
// counts 1: its number follows as data).
constexpr uint8_t lengthOf(Op op) {
  // Stops at 3 without comparing, so the index stays within the four pages and $CD is what remains
  // when the other three do not match. CPD_IMM passes $00 and $18 and stops at 2; LDX_IDY runs on
  // to 3.
  uint8_t page = 0;
  while (page < 3 && op_detail::kPrebytes[page] != prebyteOf(op)) ++page;
  // For CPD_IMM this is 4: prebyte, opcode and a two-byte operand.
  return kOpcodeLengths[page][opcodeOf(op)];
}
