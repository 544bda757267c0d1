// The internal EEPROM at $B600-$B7FF and the CONFIG register's EEPROM
// cell, programmed through PPROG: EELAT latches the address and datum of
// the next write, EEPGM switches the programming voltage on, and when it
// is switched off after at least 10 ms the operation has happened (byte
// programming, or with ERASE a byte, row or bulk erase). Shorter pulses
// leave the cells as they were. CONFIG takes effect at the next reset.
#include "board/board_parts.h"

namespace {

constexpr uint8_t BYTE = 0x10, ROW = 0x08, ERASE = 0x04, EELAT = 0x02,
                  EEPGM = 0x01;
constexpr uint16_t kConfigAddress = 0x103F;

void finishOperation(Board& b) {
  EepromUnit& e = b.eep;
  if (!e.latched) return;
  bool config = e.address == kConfigAddress;
  uint8_t mode = e.pprog;
  if (!(mode & ERASE)) {
    if (config)
      b.configEeprom &= e.data | 0xF0;
    else
      b.eeprom[e.address - 0xB600] &= e.data;
  } else if (mode & BYTE) {
    if (config)
      b.configEeprom = Config::kErased;
    else
      b.eeprom[e.address - 0xB600] = 0xFF;
  } else if (mode & ROW) {
    if (config) {
      b.configEeprom = Config::kErased;
    } else {
      int row = (e.address - 0xB600) & ~15;
      for (int i = 0; i < 16; ++i) b.eeprom[row + i] = 0xFF;
    }
  } else {
    b.eeprom.fill(0xFF);
    if (config) b.configEeprom = Config::kErased;
  }
  b.configEeprom &= 0x0F;
  b.stateChanged = true;
}

}  // namespace

uint64_t eepromProgramCycles(const Board& b) {
  return static_cast<uint64_t>(eClockHz(b) / 100);  // 10 ms
}

void resetEeprom(Board& b) { b.eep = EepromUnit{}; }

uint8_t readEeprom(Board& b, uint16_t addr) {
  if (b.eep.pprog & EELAT) return 0xFF;  // the array cannot be read now
  return b.eeprom[addr - 0xB600];
}

void latchEeprom(Board& b, uint16_t addr, uint8_t value) {
  EepromUnit& e = b.eep;
  if (!(e.pprog & EELAT) || (e.pprog & EEPGM)) return;
  e.latched = true;
  e.address = addr;
  e.data = value;
}

void writePprog(Board& b, uint8_t value, uint64_t t) {
  EepromUnit& e = b.eep;
  uint8_t old = e.pprog;
  if (old & EEPGM) {
    if (value & EEPGM) return;  // nothing else changes while programming
    if (t - e.programStart >= eepromProgramCycles(b)) finishOperation(b);
  } else if ((value & EEPGM) && !(old & EELAT)) {
    value &= ~EEPGM;  // EEPGM needs EELAT set by an earlier write
  }
  if ((value & EEPGM) && !(old & EEPGM)) e.programStart = t;
  if (!(value & EELAT)) e.latched = false;
  e.pprog = value & 0xDF;
  if ((old ^ e.pprog) & EELAT) mapMemory(b);
}
