// The Assembler's mnemonic table: every 68HC11 instruction and every
// pseudo-opcode with its class and base opcode.
#pragma once
#include <cstdint>
#include <string_view>

#include "isa/opcode_table.h"

enum class AsmClass : uint8_t {
  inherent,    // one opcode byte
  inherent2,   // page-2 inherent: $18 and the base
  general,     // #e, e (direct or extended), e,X, e,Y
  store,       // as general without #
  memory,      // e (always extended), e,X, e,Y
  yRegister,   // LDY, CPY, STY
  cpd,         // CPD
  branch,      // relative target
  bit,         // BSET, BCLR
  bitBranch,   // BRSET, BRCLR
  breakpoint,  // BKPT #e
  // pseudo-opcodes
  dataBytes,
  dataWords,
  chars,
  lengthString,
  space,
  equ,
  vard,
  vs,
  org,
  ifPart,
  elsePart,
  endifPart,
  incl,
  end,
  endass,
  listp,
  nolist,
  page,
};

constexpr uint8_t kWordImmediate = 1;  // the immediate operand is a word
constexpr uint8_t kYPrebyteCD = 2;     // e,Y takes the prebyte $CD
constexpr uint8_t kNoImmediate = 4;    // #e is an error (STY)

// The prebytes of pages 2, 3 and 4.
constexpr uint8_t kPage2Prebyte = kPagePrebyte[kPage2];
constexpr uint8_t kPage3Prebyte = kPagePrebyte[kPage3];
constexpr uint8_t kPage4Prebyte = kPagePrebyte[kPage4];

struct Mnemonic {
  std::string_view name;
  AsmClass cls;
  uint8_t base;
  uint8_t flags;
};

// The entry of an upper-case word, or null.
const Mnemonic* findMnemonic(std::string_view word);

// The index behind findMnemonicKey: every key in a slot of its own. The
// multiplier was searched for so that no two names of the table share a
// slot (building the index fails to compile if they did), which makes a
// lookup one comparison, without a loop.
// The slots hold copies of the entries, so that an entry's place follows
// from its slot without a pointer to load.
struct MnemonicIndex {
  static constexpr size_t kSlots = 1024;
  uint64_t keys[kSlots] = {};  // 0: an empty slot
  Mnemonic entry[kSlots] = {};
  static constexpr size_t slotOf(uint64_t k) {
    return static_cast<size_t>((k * 0x060A20A9563BE5B3ull) >> 54);
  }
};
extern const MnemonicIndex kMnemonicIndex;

// The same for a word of at most 6 characters given as its key: its
// characters packed into a number, the first in the low byte, each with
// $20 set. Every name in the table is made of letters, and only 'A' to
// 'Z' and 'a' to 'z' become a letter with $20 set, so the key finds a
// name in any mix of cases and nothing else. (Inline: it is looked up
// for nearly every line.)
inline const Mnemonic* findMnemonicKey(uint64_t key) {
  size_t s = MnemonicIndex::slotOf(key);
  return kMnemonicIndex.keys[s] == key ? &kMnemonicIndex.entry[s] : nullptr;
}
// The key of a word of at most 6 characters (see findMnemonicKey).
constexpr uint64_t mnemonicKey(std::string_view w) {
  uint64_t k = 0;
  for (size_t i = 0; i < w.size(); ++i)
    k |= static_cast<uint64_t>(static_cast<uint8_t>(w[i]) | 0x20) << (8 * i);
  return k;
}

// Every entry, for tests and generated sources.
const Mnemonic* mnemonicTable(size_t& count);
