#include "translators/common/name_table.h"

#include <algorithm>

namespace {

// NameKey::high of a name of at most 9 characters.
uint16_t highOf(std::string_view name) {
  uint16_t high = static_cast<uint16_t>(name.size() << 8);
  if (name.size() > 8) high |= static_cast<uint8_t>(name[8]);
  return high;
}

}  // namespace

NameKey nameKey(std::string_view name) {
  NameKey k;
  size_t n = name.size() < 8 ? name.size() : 8;
  for (size_t i = 0; i < n; ++i)
    k.low |= static_cast<uint64_t>(static_cast<uint8_t>(name[i])) << (8 * i);
  k.high = highOf(name);
  return k;
}

std::string nameText(const NameKey& key) {
  size_t n = key.high >> 8;
  std::string name(n, ' ');
  for (size_t i = 0; i < n; ++i)
    name[i] = static_cast<char>(i < 8 ? key.low >> (8 * i) : key.high & 0xFF);
  return name;
}

namespace {

// Slot of the key, or of the empty slot where it would go.
size_t slotOf(const NameTable& t, const NameKey& k) {
  size_t mask = t.slots.size() - 1;
  size_t i = nameHash(k.low) & mask;
  for (;; i = (i + 1) & mask) {
    uint32_t s = t.slots[i];
    if (s == 0) return i;
    const NameEntry& e = t.entries[s - 1];
    if (e.low == k.low && e.high == k.high) return i;
  }
}

// The entries go into the bigger table in the order entered: read one
// after the other, not in the old table's scattered order.
void grow(NameTable& t) {
  std::vector<uint32_t> bigger(t.slots.empty() ? 64 : t.slots.size() * 2);
  size_t mask = bigger.size() - 1;
  for (size_t n = 0; n < t.entries.size(); ++n) {
    size_t i = nameHash(t.entries[n].low) & mask;
    while (bigger[i] != 0) i = (i + 1) & mask;
    bigger[i] = static_cast<uint32_t>(n + 1);
  }
  t.slots = std::move(bigger);
}

}  // namespace

bool enterName(NameTable& t, std::string_view name, uint8_t kind,
               uint16_t value) {
  return enterName(t, nameKey(cutName(name)), kind, value);
}

bool enterName(NameTable& t, const NameKey& k, uint8_t kind, uint16_t value) {
  if ((t.entries.size() + 1) * 2 > t.slots.size()) grow(t);
  size_t i = slotOf(t, k);
  if (t.slots[i] != 0) return false;
  t.entries.emplace_back(k.low, k.high, value, kind);
  t.slots[i] = static_cast<uint32_t>(t.entries.size());
  return true;
}

const NameEntry* findName(const NameTable& t, const NameKey& key) {
  if (t.slots.empty()) return nullptr;
  uint32_t s = t.slots[slotOf(t, key)];
  return s ? &t.entries[s - 1] : nullptr;
}

const NameEntry* findName(const NameTable& t, std::string_view name) {
  return findName(t, nameKey(cutName(name)));
}

NameEntry* findName(NameTable& t, std::string_view name) {
  return const_cast<NameEntry*>(
      findName(static_cast<const NameTable&>(t), name));
}

bool lookUpName(const NameTable& t, std::string_view name, uint16_t& value,
                uint8_t& kind) {
  const NameEntry* e = findName(t, name);
  if (!e) return false;
  value = e->value;
  kind = e->kind;
  return true;
}

std::vector<const NameEntry*> namesInOrder(const NameTable& t) {
  std::vector<const NameEntry*> out;
  out.reserve(t.entries.size());
  for (const NameEntry& e : t.entries) out.push_back(&e);
  // std::string compares bytes as unsigned characters.
  std::sort(out.begin(), out.end(), [](const NameEntry* a, const NameEntry* b) {
    return nameOf(*a) < nameOf(*b);
  });
  return out;
}

void discardTable(NameTable& t) {
  t.entries.clear();
  t.slots.clear();
}

void addArray(ArrayList& list, std::string_view name, uint16_t elementSize,
              uint16_t dimensions, uint16_t bound1, uint16_t bound2,
              uint16_t bound3) {
  list.entries.push_back(ArrayEntry{std::string(cutName(name)), elementSize,
                                    dimensions, bound1, bound2, bound3});
}

const ArrayEntry* findArray(const ArrayList& list, std::string_view name) {
  name = cutName(name);
  for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void discardList(ArrayList& list) { list.entries.clear(); }
