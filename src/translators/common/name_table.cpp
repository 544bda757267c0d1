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

namespace {

// The first slot to look at for a key: by its first 8 characters only,
// so that growing the table needs no look at the entries (names that
// share their first 8 characters are rare).
size_t homeSlot(uint64_t low, size_t mask) {
  return static_cast<size_t>((low * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

// Slot of the key, or of the empty slot where it would go.
size_t slotOf(const std::vector<NameSlot>& slots, const NameKey& k) {
  size_t mask = slots.size() - 1;
  size_t i = homeSlot(k.low, mask);
  for (;; i = (i + 1) & mask) {
    const NameSlot& s = slots[i];
    if (!s.entry || (s.low == k.low && highOf(s.entry->name) == k.high))
      return i;
  }
}

void grow(NameTable& t) {
  std::vector<NameSlot> bigger(t.slots.empty() ? 64 : t.slots.size() * 2);
  size_t mask = bigger.size() - 1;
  for (const NameSlot& s : t.slots) {
    if (!s.entry) continue;
    size_t i = homeSlot(s.low, mask);
    while (bigger[i].entry) i = (i + 1) & mask;
    bigger[i] = s;
  }
  t.slots = std::move(bigger);
}

}  // namespace

bool enterName(NameTable& t, std::string_view name, uint8_t kind,
               uint16_t value) {
  name = cutName(name);
  if ((t.entries.size() + 1) * 2 > t.slots.size()) grow(t);
  NameKey k = nameKey(name);
  size_t i = slotOf(t.slots, k);
  if (t.slots[i].entry) return false;
  NameEntry& e = t.entries.emplace_back();
  e.name.assign(name.data(), name.size());
  e.value = value;
  e.kind = kind;
  t.slots[i] = NameSlot{k.low, &e};
  return true;
}

const NameEntry* findName(const NameTable& t, const NameKey& key) {
  if (t.slots.empty()) return nullptr;
  return t.slots[slotOf(t.slots, key)].entry;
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
    return a->name < b->name;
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
