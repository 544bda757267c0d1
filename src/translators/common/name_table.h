// The translators' table of names (labels, variables, keywords), each with
// a 16-bit value and an 8-bit kind, and the Basic compiler's list of array
// descriptors.
//
// Names are cut to their first 9 characters before they are entered or
// looked up and compare byte by byte (code page 437), a shorter name
// sorting before a longer one that starts with it. Lookup is by hashing;
// namesInOrder gives the ascending order that listings walk.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/chunked_list.h"

constexpr size_t kNameLength = 9;

// Kinds shared by the translators.
constexpr uint8_t kKindLabel = 42;      // '*': jump label
constexpr uint8_t kKindVariable1 = 43;  // '+', ',' and '-': the Basic
constexpr uint8_t kKindVariable2 = 44;  // compiler's variables
constexpr uint8_t kKindVariable3 = 45;

// A name of up to 9 characters packed for fast comparison.
struct NameKey {
  uint64_t low = 0;   // characters 1 to 8, the first in the low byte
  uint16_t high = 0;  // character 9 and the length
  bool operator==(const NameKey&) const = default;
};

// One name with its value and kind; the name is held as its key (sixteen
// bytes in all, so that a long program's names take little memory).
struct NameEntry {
  uint64_t low = 0;   // NameKey::low
  uint16_t high = 0;  // NameKey::high
  uint16_t value = 0;
  uint8_t kind = 0;
};

struct NameTable {
  ChunkedList<NameEntry, 8> entries;  // in the order entered; never move
  // Open addressing, at most half full: the number of an entry plus 1, or
  // 0 for an empty slot.
  std::vector<uint32_t> slots;
};

inline std::string_view cutName(std::string_view name) {
  return name.substr(0, kNameLength);
}

// The packed form of a name of at most 9 characters, and back.
NameKey nameKey(std::string_view name);
std::string nameText(const NameKey& key);
inline NameKey keyOf(const NameEntry& e) { return {e.low, e.high}; }
inline std::string nameOf(const NameEntry& e) { return nameText(keyOf(e)); }
// Adds the name unless it is there already (then nothing changes: the
// first entry of a name stays). Returns true if it was added.
bool enterName(NameTable& t, std::string_view name, uint8_t kind,
               uint16_t value);
// The same for a name already packed (nameKey of its first 9 characters).
bool enterName(NameTable& t, const NameKey& key, uint8_t kind, uint16_t value);
// The hash that places a key in the slots: of its first 8 characters only
// (names that share their first 8 characters are rare).
inline size_t nameHash(uint64_t low) {
  return static_cast<size_t>((low * 0x9E3779B97F4A7C15ull) >> 40);
}

// The entry of the name, or null. The pointer stays valid while the
// table lives; callers may change the value or kind through it.
NameEntry* findName(NameTable& t, std::string_view name);
const NameEntry* findName(const NameTable& t, std::string_view name);
// The same for a name already packed (nameKey of its first 9 characters).
const NameEntry* findName(const NameTable& t, const NameKey& key);
// Looks the name up; value and kind are set only when it is found.
bool lookUpName(const NameTable& t, std::string_view name, uint16_t& value,
                uint8_t& kind);
// All entries in ascending name order.
std::vector<const NameEntry*> namesInOrder(const NameTable& t);
void discardTable(NameTable& t);

// Array descriptors of the Basic compiler; the newest entry is found
// first.
struct ArrayEntry {
  std::string name;  // at most 9 characters
  uint16_t elementSize = 0;
  uint16_t dimensions = 0;                      // 1, 2 or 3
  uint16_t bound1 = 0, bound2 = 0, bound3 = 0;  // upper bounds
};

struct ArrayList {
  std::vector<ArrayEntry> entries;  // oldest first
};

void addArray(ArrayList& list, std::string_view name, uint16_t elementSize,
              uint16_t dimensions, uint16_t bound1, uint16_t bound2,
              uint16_t bound3);
// The newest entry with the name, or null.
const ArrayEntry* findArray(const ArrayList& list, std::string_view name);
void discardList(ArrayList& list);
