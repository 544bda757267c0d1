// The memory map: internal RAM $0000-$03FF, registers $1000-$103F,
// internal EEPROM $B600-$B7FF (CONFIG EEON), the boot ROM $BF00-$BFFF
// (HPRIO RBOOT), and external memory $8000-$FFFF while the expanded bus
// is on (HPRIO MDA). Internal resources win. In the special modes the
// core fetches its vectors from $BFC0-$BFFF instead of $FFC0-$FFFF.
#include <cstring>

#include "board/board_parts.h"

namespace {

bool eepromMapped(const Board& b) { return b.config & Config::EEON; }
bool romMapped(const Board& b) { return b.hprio & 0x80; }
bool isExternal(const Board& b) {
  return b.options.memory != ExternalMemory::Ram;
}

}  // namespace

bool inSpecialMode(const Board& b) { return b.hprio & 0x40; }
bool externalBusOn(const Board& b) { return b.hprio & 0x20; }

void mapMemory(Board& b) {
  CpuBus& bus = b.cpu.bus;
  uint8_t* open = b.openBus.data();
  uint8_t* sink = b.sink.data();
  uint64_t t = b.cpu.cycles;
  bool chipIdle = !isExternal(b) || !chipBusy(b, t);
  for (int p = 0; p < 256; ++p) {
    bus.readPage[p] = open;
    bus.writePage[p] = sink;
  }
  for (int p = 0; p < 4; ++p)
    bus.readPage[p] = bus.writePage[p] = b.ram.data() + p * 256;
  bus.readPage[0x10] = bus.writePage[0x10] = nullptr;
  if (externalBusOn(b)) {
    for (int p = 0x80; p < 0x100; ++p) {
      uint8_t* mem = b.ext.data() + (p - 0x80) * 256;
      bus.readPage[p] = chipIdle ? mem : nullptr;
      bus.writePage[p] = isExternal(b) ? nullptr : mem;
    }
  }
  if (eepromMapped(b)) {
    for (int p = 0xB6; p < 0xB8; ++p) {
      bool readable = !(b.eep.pprog & 0x02);  // EELAT hides the array
      bus.readPage[p] = readable ? b.eeprom.data() + (p - 0xB6) * 256 : nullptr;
      bus.writePage[p] = nullptr;
    }
  }
  if (romMapped(b)) {
    bus.readPage[0xBF] = b.bootRom.data();
    bus.writePage[0xBF] = sink;
  }
  b.cpu.vectorPage = inSpecialMode(b) ? 0xBF : 0xFF;
  if (b.exitAddress) {
    bus.readPage[b.exitAddress >> 8] = nullptr;
    bus.writePage[b.exitAddress >> 8] = nullptr;
  }
}

uint8_t readMapped(Board& b, uint16_t addr) {
  uint64_t t = b.cpu.cycles;
  if (addr < 0x0400) return b.ram[addr];
  if (addr >= 0x1000 && addr < 0x1040) return readRegister(b, addr & 0x3F);
  if (addr >= 0xB600 && addr < 0xB800 && eepromMapped(b))
    return readEeprom(b, addr);
  if (addr >= 0xBF00 && romMapped(b)) {
    if (addr < 0xC000) return b.bootRom[addr & 0xFF];
  }
  if (addr >= 0x8000 && externalBusOn(b)) {
    if (isExternal(b)) return readChip(b, addr, t);
    return b.ext[addr & 0x7FFF];
  }
  return 0xFF;
}

void writeMapped(Board& b, uint16_t addr, uint8_t value) {
  uint64_t t = b.cpu.cycles;
  if (addr < 0x0400) {
    b.ram[addr] = value;
  } else if (addr >= 0x1000 && addr < 0x1040) {
    writeRegister(b, addr & 0x3F, value);
  } else if (addr >= 0xB600 && addr < 0xB800 && eepromMapped(b)) {
    latchEeprom(b, addr, value);
  } else if (addr >= 0xBF00 && addr < 0xC000 && romMapped(b)) {
    // the boot ROM ignores writes
  } else if (addr >= 0x8000 && externalBusOn(b)) {
    if (isExternal(b))
      writeChip(b, addr, value, t);
    else
      b.ext[addr & 0x7FFF] = value;
  }
}

uint8_t busRead(void* ctx, uint16_t addr) {
  Board& b = *static_cast<Board*>(ctx);
  if (addr == b.exitAddress && addr != 0) {
    if (!b.exitReached) b.exitCycle = b.cpu.cycles;
    b.exitReached = true;
    b.cpu.leaveRun = true;
    return 0x01;  // NOP: the run ends after it
  }
  return readMapped(b, addr);
}

void busWrite(void* ctx, uint16_t addr, uint8_t value) {
  writeMapped(*static_cast<Board*>(ctx), addr, value);
}

uint8_t peek(Board& b, uint16_t addr) { return readMapped(b, addr); }

void poke(Board& b, uint16_t addr, uint8_t value) {
  writeMapped(b, addr, value);
}

void storeDirect(Board& b, uint16_t addr, uint8_t value) {
  if (addr < 0x0400)
    b.ram[addr] = value;
  else if (addr >= 0xB600 && addr < 0xB800 && eepromMapped(b))
    b.eeprom[addr - 0xB600] = value, b.stateChanged = true;
  else if (addr >= 0x8000)
    b.ext[addr & 0x7FFF] = value,
                 b.stateChanged |= b.options.memory != ExternalMemory::Ram;
  else
    poke(b, addr, value);
}
