// The register block at $1000-$103F.
#include "board/board_parts.h"

namespace {

uint8_t high(uint16_t v) { return v >> 8; }
uint8_t low(uint16_t v) { return v & 0xFF; }
void setHigh(uint16_t& v, uint8_t h) { v = (v & 0x00FF) | (h << 8); }
void setLow(uint16_t& v, uint8_t l) { v = (v & 0xFF00) | l; }

uint8_t readTimerWord(Board& b, uint8_t offset, uint64_t t) {
  TimerUnit& tm = b.timer;
  if (offset == Reg::TCNT) {
    uint16_t c = counterAt(b, t);
    tm.tcntLowLatch = low(c);
    tm.tcntLatchedAt = t;
    return high(c);
  }
  if (offset == Reg::TCNT + 1) {
    if (t == tm.tcntLatchedAt + 1 || t == tm.tcntLatchedAt)
      return tm.tcntLowLatch;
    return low(counterAt(b, t));
  }
  int index = (offset - Reg::TIC1) / 2;
  uint16_t v = index < 3 ? tm.tic[index] : tm.toc[index - 3];
  return offset & 1 ? low(v) : high(v);
}

void writeTimerWord(Board& b, uint8_t offset, uint8_t value, uint64_t t) {
  int index = (offset - Reg::TIC1) / 2;
  if (index < 3) return;  // the capture registers are read-only
  uint16_t& v = b.timer.toc[index - 3];
  if (offset & 1)
    setLow(v, value);
  else
    setHigh(v, value);
  rescheduleCompares(b, t);
}

void writeOption(Board& b, uint8_t value) {
  uint8_t protectedBits = 0x33;  // IRQE, DLY, CR1, CR0
  if (!timeProtectedOpen(b))
    value = (value & ~protectedBits) | (b.option & protectedBits);
  b.option = value & 0xFB;
  b.cpu.stopDelay = (b.option & 0x10) ? 4064 : 4;
}

void writeHprio(Board& b, uint8_t value) {
  uint8_t old = b.hprio;
  uint8_t v = old;
  bool special = inSpecialMode(b);
  if (special) {
    v = (v & ~0xA0) | (value & 0xA0);  // RBOOT, MDA
    if (!(value & 0x40)) v &= ~0x40;   // SMOD can only be cleared
  }
  v = (v & ~0x10) | (value & 0x10);                          // IRV
  if (b.cpu.ccr & Ccr::I) v = (v & ~0x0F) | (value & 0x0F);  // PSEL
  if (!(v & 0x40)) v &= ~0x80;  // the boot ROM is gone in normal modes
  b.hprio = v;
  if ((old ^ v) & 0xE0) {
    if ((old & 0x40) && !(v & 0x40)) b.copClearedAt = b.cpu.cycles;
    mapMemory(b);
  }
}

}  // namespace

bool timeProtectedOpen(const Board& b) {
  return inSpecialMode(b) || b.cpu.cycles - b.resetAt < 64;
}

void resetRegisters(Board& b) {
  b.option = 0x10;
  b.pioc = 0;
  b.porta = 0;
  b.portb = 0;
  b.portc = 0;
  b.ddrc = 0;
  b.portd = 0;
  b.ddrd = 0;
  b.spcr = 0x04;
  b.spsr = 0;
  b.spdr = 0;
  b.spiDoneAt = 0;
  b.spifSeen = false;
  b.copArmed = false;
  b.adc.adctl = 0;
  b.adc.converting = false;
}

uint8_t readRegister(Board& b, uint8_t offset) {
  uint64_t t = b.cpu.cycles;
  syncPeripherals(b, t);
  TimerUnit& tm = b.timer;
  switch (offset) {
    case Reg::PORTA:
      return portAPins(b);
    case Reg::PIOC:
      return b.pioc;
    case Reg::PORTC:
      return portCPins(b);
    case Reg::PORTB:
      return b.portb;
    case Reg::PORTCL:
      return b.pinsC;
    case Reg::DDRC:
      return b.ddrc;
    case Reg::PORTD:
      return ((b.portd & b.ddrd) | (b.pinsD & ~b.ddrd)) & 0x3F;
    case Reg::DDRD:
      return b.ddrd;
    case Reg::PORTE: {
      uint8_t v = 0;
      for (int i = 0; i < 8; ++i)
        if (b.adc.input[i] >= 0x80) v |= 1 << i;
      return v;
    }
    case Reg::OC1M:
      return tm.oc1m;
    case Reg::OC1D:
      return tm.oc1d;
    case Reg::TCTL1:
      return tm.tctl1;
    case Reg::TCTL2:
      return tm.tctl2;
    case Reg::TMSK1:
      return tm.tmsk1;
    case Reg::TFLG1:
      return tm.tflg1;
    case Reg::TMSK2:
      return tm.tmsk2;
    case Reg::TFLG2:
      return tm.tflg2;
    case Reg::PACTL:
      return tm.pactl;
    case Reg::PACNT:
      return readPacnt(b, t);
    case Reg::SPCR:
    case Reg::SPSR:
    case Reg::SPDR: {
      uint8_t v = readSpi(b, offset, t);
      updateInterrupts(b);
      return v;
    }
    case Reg::BAUD:
    case Reg::SCCR1:
    case Reg::SCCR2:
    case Reg::SCSR:
    case Reg::SCDR: {
      uint8_t v = readSci(b, offset, t);
      updateInterrupts(b);
      return v;
    }
    case Reg::ADCTL:
    case Reg::ADR1:
    case Reg::ADR1 + 1:
    case Reg::ADR1 + 2:
    case Reg::ADR1 + 3:
      return readAdc(b, offset, t);
    case Reg::OPTION:
      return b.option;
    case Reg::PPROG:
      return b.eep.pprog;
    case Reg::HPRIO:
      return b.hprio;
    case Reg::INIT:
      return 0x01;
    case Reg::CONFIG:
      return b.config;
    default:
      if (offset >= Reg::TCNT && offset < Reg::TCTL1)
        return readTimerWord(b, offset, t);
      return 0;
  }
}

void writeRegister(Board& b, uint8_t offset, uint8_t value) {
  uint64_t t = b.cpu.cycles;
  syncPeripherals(b, t);
  TimerUnit& tm = b.timer;
  switch (offset) {
    case Reg::PORTA: {
      // PA3-PA6 follow the latch while their compare is disconnected,
      // PA7 while it is an output.
      uint8_t writable = 0;
      for (int i = 0; i < 4; ++i)
        if (((tm.tctl1 >> (6 - 2 * i)) & 3) == 0) writable |= 0x40 >> i;
      if (tm.pactl & 0x80) writable |= 0x80;
      uint8_t before = portAPins(b);
      b.porta = (b.porta & ~writable) | (value & writable);
      portAEdges(b, before, portAPins(b), t);
      break;
    }
    case Reg::PIOC:
      b.pioc = (b.pioc & 0x80) | (value & 0x7F);
      break;
    case Reg::PORTC:
      b.portc = value;
      break;
    case Reg::PORTB:
      b.portb = value;
      break;
    case Reg::DDRC:
      b.ddrc = value;
      break;
    case Reg::PORTD:
      b.portd = value & 0x3F;
      break;
    case Reg::DDRD:
      b.ddrd = value & 0x3F;
      break;
    case Reg::CFORC:
      forceCompares(b, value & 0xF8);
      break;
    case Reg::OC1M:
      tm.oc1m = value & 0xF8;
      break;
    case Reg::OC1D:
      tm.oc1d = value & 0xF8;
      break;
    case Reg::TCTL1:
      tm.tctl1 = value;
      break;
    case Reg::TCTL2:
      tm.tctl2 = value & 0x3F;
      break;
    case Reg::TMSK1:
      tm.tmsk1 = value;
      break;
    case Reg::TFLG1:
    case Reg::TFLG2:
      writeTimerFlags(b, offset, value);
      break;
    case Reg::TMSK2: {
      tm.tmsk2 = (tm.tmsk2 & 0x03) | (value & 0xF0);
      if (timeProtectedOpen(b)) {
        static const uint32_t rates[4] = {1, 4, 8, 16};
        tm.tmsk2 = (tm.tmsk2 & 0xF0) | (value & 0x03);
        setPrescaler(b, rates[value & 3], t);
      }
      break;
    }
    case Reg::PACTL:
      writePactl(b, value, t);
      break;
    case Reg::PACNT:
      writePacnt(b, value, t);
      break;
    case Reg::SPCR:
    case Reg::SPSR:
    case Reg::SPDR:
      writeSpi(b, offset, value, t);
      break;
    case Reg::BAUD:
    case Reg::SCCR1:
    case Reg::SCCR2:
    case Reg::SCSR:
    case Reg::SCDR:
      writeSci(b, offset, value, t);
      break;
    case Reg::ADCTL:
      startConversion(b, value, t);
      break;
    case Reg::OPTION:
      writeOption(b, value);
      break;
    case Reg::COPRST:
      serviceCop(b, value, t);
      break;
    case Reg::PPROG:
      writePprog(b, value, t);
      break;
    case Reg::HPRIO:
      writeHprio(b, value);
      break;
    case Reg::CONFIG:
      latchEeprom(b, 0x103F, value);
      break;
    default:
      if (offset >= Reg::TCNT && offset < Reg::TCTL1)
        writeTimerWord(b, offset, value, t);
      break;
  }
  updateInterrupts(b);
  limitSlice(b);
}
