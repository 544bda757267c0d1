#include "translators/assembler/instruction_table.h"

#include <array>

namespace {

using C = AsmClass;
constexpr uint8_t W = kWordImmediate;

constexpr Mnemonic kTable[] = {
    // inherent
    {"ABA", C::inherent, 0x1B, 0},
    {"ABX", C::inherent, 0x3A, 0},
    {"ASLA", C::inherent, 0x48, 0},
    {"ASLB", C::inherent, 0x58, 0},
    {"ASLD", C::inherent, 0x05, 0},
    {"ASRA", C::inherent, 0x47, 0},
    {"ASRB", C::inherent, 0x57, 0},
    {"CBA", C::inherent, 0x11, 0},
    {"CLC", C::inherent, 0x0C, 0},
    {"CLI", C::inherent, 0x0E, 0},
    {"CLRA", C::inherent, 0x4F, 0},
    {"CLRB", C::inherent, 0x5F, 0},
    {"CLV", C::inherent, 0x0A, 0},
    {"COMA", C::inherent, 0x43, 0},
    {"COMB", C::inherent, 0x53, 0},
    {"DAA", C::inherent, 0x19, 0},
    {"DECA", C::inherent, 0x4A, 0},
    {"DECB", C::inherent, 0x5A, 0},
    {"DES", C::inherent, 0x34, 0},
    {"DEX", C::inherent, 0x09, 0},
    {"FDIV", C::inherent, 0x03, 0},
    {"IDIV", C::inherent, 0x02, 0},
    {"INCA", C::inherent, 0x4C, 0},
    {"INCB", C::inherent, 0x5C, 0},
    {"INS", C::inherent, 0x31, 0},
    {"INX", C::inherent, 0x08, 0},
    {"LSLA", C::inherent, 0x48, 0},
    {"LSLB", C::inherent, 0x58, 0},
    {"LSLD", C::inherent, 0x05, 0},
    {"LSRA", C::inherent, 0x44, 0},
    {"LSRB", C::inherent, 0x54, 0},
    {"LSRD", C::inherent, 0x04, 0},
    {"MUL", C::inherent, 0x3D, 0},
    {"NEGA", C::inherent, 0x40, 0},
    {"NEGB", C::inherent, 0x50, 0},
    {"NOP", C::inherent, 0x01, 0},
    {"PSHA", C::inherent, 0x36, 0},
    {"PSHB", C::inherent, 0x37, 0},
    {"PSHX", C::inherent, 0x3C, 0},
    {"PULA", C::inherent, 0x32, 0},
    {"PULB", C::inherent, 0x33, 0},
    {"PULX", C::inherent, 0x38, 0},
    {"ROLA", C::inherent, 0x49, 0},
    {"ROLB", C::inherent, 0x59, 0},
    {"RORA", C::inherent, 0x46, 0},
    {"RORB", C::inherent, 0x56, 0},
    {"RTI", C::inherent, 0x3B, 0},
    {"RTS", C::inherent, 0x39, 0},
    {"SBA", C::inherent, 0x10, 0},
    {"SEC", C::inherent, 0x0D, 0},
    {"SEI", C::inherent, 0x0F, 0},
    {"SEV", C::inherent, 0x0B, 0},
    {"STOP", C::inherent, 0xCF, 0},
    {"SWI", C::inherent, 0x3F, 0},
    {"TAB", C::inherent, 0x16, 0},
    {"TAP", C::inherent, 0x06, 0},
    {"TBA", C::inherent, 0x17, 0},
    {"TEST", C::inherent, 0x00, 0},
    {"TPA", C::inherent, 0x07, 0},
    {"TSTA", C::inherent, 0x4D, 0},
    {"TSTB", C::inherent, 0x5D, 0},
    {"TSX", C::inherent, 0x30, 0},
    {"TXS", C::inherent, 0x35, 0},
    {"WAI", C::inherent, 0x3E, 0},
    {"XGDX", C::inherent, 0x8F, 0},
    // the board's traps
    {"TRON", C::inherent, 0x87, 0},
    {"TROFF", C::inherent, 0xC7, 0},
    {"EOP", C::inherent, 0x4E, 0},
    {"BKPT", C::breakpoint, 0x4B, 0},
    // page-2 inherent
    {"ABY", C::inherent2, 0x3A, 0},
    {"DEY", C::inherent2, 0x09, 0},
    {"INY", C::inherent2, 0x08, 0},
    {"PSHY", C::inherent2, 0x3C, 0},
    {"PULY", C::inherent2, 0x38, 0},
    {"TSY", C::inherent2, 0x30, 0},
    {"TYS", C::inherent2, 0x35, 0},
    {"XGDY", C::inherent2, 0x8F, 0},
    // general
    {"ADCA", C::general, 0x89, 0},
    {"ADCB", C::general, 0xC9, 0},
    {"ADDA", C::general, 0x8B, 0},
    {"ADDB", C::general, 0xCB, 0},
    {"ADDD", C::general, 0xC3, W},
    {"ANDA", C::general, 0x84, 0},
    {"ANDB", C::general, 0xC4, 0},
    {"BITA", C::general, 0x85, 0},
    {"BITB", C::general, 0xC5, 0},
    {"CMPA", C::general, 0x81, 0},
    {"CMPB", C::general, 0xC1, 0},
    {"CPX", C::general, 0x8C, W | kYPrebyteCD},
    {"EORA", C::general, 0x88, 0},
    {"EORB", C::general, 0xC8, 0},
    {"LDAA", C::general, 0x86, 0},
    {"LDAB", C::general, 0xC6, 0},
    {"LDD", C::general, 0xCC, W},
    {"LDS", C::general, 0x8E, W},
    {"LDX", C::general, 0xCE, W | kYPrebyteCD},
    {"ORAA", C::general, 0x8A, 0},
    {"ORAB", C::general, 0xCA, 0},
    {"SBCA", C::general, 0x82, 0},
    {"SBCB", C::general, 0xC2, 0},
    {"SUBA", C::general, 0x80, 0},
    {"SUBB", C::general, 0xC0, 0},
    {"SUBD", C::general, 0x83, W},
    // store
    {"JSR", C::store, 0x8D, 0},
    {"STAA", C::store, 0x87, 0},
    {"STAB", C::store, 0xC7, 0},
    {"STD", C::store, 0xCD, 0},
    {"STS", C::store, 0x8F, 0},
    {"STX", C::store, 0xCF, kYPrebyteCD},
    // memory
    {"ASL", C::memory, 0x68, 0},
    {"ASR", C::memory, 0x67, 0},
    {"CLR", C::memory, 0x6F, 0},
    {"COM", C::memory, 0x63, 0},
    {"DEC", C::memory, 0x6A, 0},
    {"INC", C::memory, 0x6C, 0},
    {"JMP", C::memory, 0x6E, 0},
    {"LSL", C::memory, 0x68, 0},
    {"LSR", C::memory, 0x64, 0},
    {"NEG", C::memory, 0x60, 0},
    {"ROL", C::memory, 0x69, 0},
    {"ROR", C::memory, 0x66, 0},
    {"TST", C::memory, 0x6D, 0},
    // Y register and CPD
    {"CPY", C::yRegister, 0x8C, W},
    {"LDY", C::yRegister, 0xCE, W},
    {"STY", C::yRegister, 0xCF, W | kNoImmediate},
    {"CPD", C::cpd, 0x83, W},
    // branches
    {"BCC", C::branch, 0x24, 0},
    {"BCS", C::branch, 0x25, 0},
    {"BEQ", C::branch, 0x27, 0},
    {"BGE", C::branch, 0x2C, 0},
    {"BGT", C::branch, 0x2E, 0},
    {"BHI", C::branch, 0x22, 0},
    {"BHS", C::branch, 0x24, 0},
    {"BLE", C::branch, 0x2F, 0},
    {"BLO", C::branch, 0x25, 0},
    {"BLS", C::branch, 0x23, 0},
    {"BLT", C::branch, 0x2D, 0},
    {"BMI", C::branch, 0x2B, 0},
    {"BNE", C::branch, 0x26, 0},
    {"BPL", C::branch, 0x2A, 0},
    {"BRA", C::branch, 0x20, 0},
    {"BRN", C::branch, 0x21, 0},
    {"BSR", C::branch, 0x8D, 0},
    {"BVC", C::branch, 0x28, 0},
    {"BVS", C::branch, 0x29, 0},
    // bit manipulation
    {"BCLR", C::bit, 0x15, 0},
    {"BSET", C::bit, 0x14, 0},
    {"BRCLR", C::bitBranch, 0x13, 0},
    {"BRSET", C::bitBranch, 0x12, 0},
    // pseudo-opcodes
    {"DB", C::dataBytes, 0, 0},
    {"FCB", C::dataBytes, 0, 0},
    {"DW", C::dataWords, 0, 0},
    {"FDB", C::dataWords, 0, 0},
    {"FCW", C::dataWords, 0, 0},
    {"FCC", C::chars, 0, 0},
    {"ASC", C::chars, 0, 0},
    {"STR", C::lengthString, 0, 0},
    {"DS", C::space, 0, 0},
    {"EQU", C::equ, 0, 0},
    {"VARD", C::vard, 0, 0},
    {"VS", C::vs, 0, 0},
    {"RMB", C::vs, 0, 0},
    {"ORG", C::org, 0, 0},
    {"IF", C::ifPart, 0, 0},
    {"ELSE", C::elsePart, 0, 0},
    {"ENDIF", C::endifPart, 0, 0},
    {"INCL", C::incl, 0, 0},
    {"END", C::end, 0, 0},
    {"ENDASS", C::endass, 0, 0},
    {"LISTP", C::listp, 0, 0},
    {"NOLIST", C::nolist, 0, 0},
    {"PAGE", C::page, 0, 0},
};

constexpr bool onlyLetters() {
  for (const Mnemonic& m : kTable)
    for (char c : m.name)
      if (c < 'A' || c > 'Z') return false;
  return true;
}
static_assert(onlyLetters(), "the mnemonic keys rely on names of letters");

constexpr size_t kMaxName = 6;

constexpr MnemonicIndex indexOf(const Mnemonic* table, size_t count) {
  MnemonicIndex idx;
  for (size_t i = 0; i < count; ++i) {
    uint64_t k = mnemonicKey(table[i].name);
    size_t s = MnemonicIndex::slotOf(k);
    if (idx.keys[s]) throw "two mnemonics share a slot of the index";
    idx.keys[s] = k;
    idx.entry[s] = table[i];
  }
  return idx;
}

}  // namespace

constinit const MnemonicIndex kMnemonicIndex =
    indexOf(kTable, std::size(kTable));

const Mnemonic* findMnemonic(std::string_view word) {
  if (word.empty() || word.size() > kMaxName) return nullptr;
  return findMnemonicKey(mnemonicKey(word));
}

const Mnemonic* mnemonicTable(size_t& count) {
  count = std::size(kTable);
  return kTable;
}
