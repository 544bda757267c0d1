// The 28C256 EEPROM as external memory: bytes written within the byte
// load window (150 us) of each other into one 64-byte page are written
// together in an internal write cycle of 10 ms, during which reads give
// the data polling status (bit 7 the complement of the last byte
// written, bit 6 toggling on every read) and writes are ignored. With
// software data protection on, only a write preceded by the command
// $AA to $5555, $55 to $2AAA, $A0 to $5555 (chip addresses) is written;
// $AA, $55, $80, $AA, $55, $20 to the same addresses switches it off.
#include "board/board_parts.h"

namespace {

struct Command {
  uint16_t address;
  uint8_t value;
};
constexpr Command kDisable[6] = {{0x5555, 0xAA}, {0x2AAA, 0x55},
                                 {0x5555, 0x80}, {0x5555, 0xAA},
                                 {0x2AAA, 0x55}, {0x5555, 0x20}};

uint64_t loadWindow(const Board& b) {
  return static_cast<uint64_t>(eClockHz(b) * 150e-6);
}
uint64_t writeCycle(const Board& b) {
  return static_cast<uint64_t>(eClockHz(b) / 100);
}

void beginWrite(Board& b, uint64_t at) {
  Ext28c256& c = b.chip;
  c.loading = false;
  c.writing = true;
  c.unlocked = false;
  c.writeEnd = at + writeCycle(b);
}

// Brings the chip up to cycle t; true if its busy state changed.
bool settle(Board& b, uint64_t t) {
  Ext28c256& c = b.chip;
  bool changed = false;
  if (c.loading && t >= c.lastLoad + loadWindow(b)) {
    beginWrite(b, c.lastLoad + loadWindow(b));
  }
  if (c.writing && t >= c.writeEnd) {
    for (int i = 0; i < 64; ++i)
      if (c.pageData[i] >= 0)
        b.ext[c.page + i] = static_cast<uint8_t>(c.pageData[i]);
    c.writing = false;
    b.stateChanged = true;
    changed = true;
  }
  return changed;
}

void loadByte(Board& b, uint16_t a, uint8_t v, uint64_t t) {
  Ext28c256& c = b.chip;
  if (c.writing) return;
  uint16_t page = a & 0x7FC0;
  if (c.loading && page != c.page) {
    beginWrite(b, t);  // a byte for another page ends the load
    return;
  }
  bool first = !c.loading;
  if (first) {
    c.loading = true;
    c.page = page;
    c.pageData.fill(-1);
  }
  c.pageData[a & 63] = v;
  c.lastLoad = t;
  c.lastData = v;
  if (first) mapMemory(b);  // reads now give the polling status
}

void writeData(Board& b, uint16_t a, uint8_t v, uint64_t t) {
  if (b.chip.protectedWrites && !b.chip.unlocked) return;
  loadByte(b, a, v, t);
}

void flushHeld(Board& b, uint64_t t) {
  Ext28c256& c = b.chip;
  std::vector<std::pair<uint16_t, uint8_t>> held;
  held.swap(c.held);
  c.commandStep = 0;
  for (auto [a, v] : held) writeData(b, a, v, t);
}

}  // namespace

void resetChip(Board& b) {
  b.chip.commandStep = 0;
  b.chip.held.clear();
}

bool chipBusy(Board& b, uint64_t t) {
  settle(b, t);
  return b.chip.loading || b.chip.writing;
}

uint8_t readChip(Board& b, uint16_t addr, uint64_t t) {
  Ext28c256& c = b.chip;
  if (settle(b, t)) mapMemory(b);
  if (c.loading || c.writing) {
    uint8_t v =
        (~c.lastData & 0x80) | (c.toggle ? 0x40 : 0) | (c.lastData & 0x3F);
    c.toggle = !c.toggle;
    return v;
  }
  return b.ext[addr & 0x7FFF];
}

void writeChip(Board& b, uint16_t addr, uint8_t value, uint64_t t) {
  Ext28c256& c = b.chip;
  if (settle(b, t)) mapMemory(b);
  if (c.writing) return;
  uint16_t a = addr & 0x7FFF;
  if (c.commandStep == 2 && a == 0x5555 && value == 0xA0) {
    c.held.clear();
    c.commandStep = 0;
    c.protectedWrites = true;
    c.unlocked = true;
    return;
  }
  if (a == kDisable[c.commandStep].address &&
      value == kDisable[c.commandStep].value) {
    c.held.emplace_back(a, value);
    if (++c.commandStep == 6) {
      c.held.clear();
      c.commandStep = 0;
      c.protectedWrites = false;
    }
    return;
  }
  flushHeld(b, t);
  if (a == kDisable[0].address && value == kDisable[0].value) {
    c.held.emplace_back(a, value);
    c.commandStep = 1;
    return;
  }
  writeData(b, a, value, t);
}
