// The SPI as a master with nothing attached: a write to SPDR shifts eight
// bits out at E/2, E/4, E/16 or E/32 (SPCR SPR1:SPR0) and in from MISO,
// which reads high, so SPDR then holds $FF and SPIF is set. SPIF is
// cleared by reading SPSR and then accessing SPDR; a write during a
// transfer sets WCOL and is lost. SPIE interrupts. A slave (MSTR clear)
// never receives a clock.
#include "board/board_parts.h"

namespace {

constexpr uint8_t SPIE = 0x80, SPE = 0x40, MSTR = 0x10;
constexpr uint8_t SPIF = 0x80, WCOL = 0x40;

uint64_t bitCycles(const Board& b) {
  static const uint64_t divide[4] = {2, 4, 16, 32};
  return divide[b.spcr & 3];
}

void clearOnDataAccess(Board& b) {
  if (b.spifSeen) b.spsr &= ~(SPIF | WCOL);
  b.spifSeen = false;
}

}  // namespace

void syncSpi(Board& b, uint64_t t) {
  if (b.spiDoneAt && t >= b.spiDoneAt) {
    b.spiDoneAt = 0;
    b.spdr = 0xFF;
    b.spsr |= SPIF;
  }
}

uint64_t nextSpiEvent(const Board& b) {
  return b.spiDoneAt && (b.spcr & SPIE) ? b.spiDoneAt : UINT64_MAX;
}

uint8_t readSpi(Board& b, uint8_t offset, uint64_t) {
  if (offset == Reg::SPCR) return b.spcr;
  if (offset == Reg::SPSR) {
    b.spifSeen = b.spsr & SPIF;
    return b.spsr;
  }
  clearOnDataAccess(b);
  return b.spdr;
}

void writeSpi(Board& b, uint8_t offset, uint8_t value, uint64_t t) {
  if (offset == Reg::SPCR) {
    b.spcr = value;
    return;
  }
  if (offset != Reg::SPDR) return;  // SPSR is read-only
  clearOnDataAccess(b);
  if (b.spiDoneAt) {
    b.spsr |= WCOL;
    return;
  }
  b.spdr = value;
  if ((b.spcr & (SPE | MSTR)) == (SPE | MSTR))
    b.spiDoneAt = t + 8 * bitCycles(b);
}
