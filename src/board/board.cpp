// Creating, resetting and running the board; its interrupt sources, their
// priorities and vectors; the pins.
#include <algorithm>

#include "board/board_parts.h"

namespace {

// The I-maskable sources in their fixed priority order, with their HPRIO
// PSEL code and vector.
enum Source {
  IRQ,
  RTI,
  IC1,
  IC2,
  IC3,
  OC1,
  OC2,
  OC3,
  OC4,
  OC5,
  TOF,
  PAOV,
  PAI,
  SPI,
  SCI,
  kSources
};
struct SourceInfo {
  uint8_t psel;
  uint16_t vector;
};
constexpr SourceInfo kSourceInfo[kSources] = {
    {6, 0xFFF2},  {7, 0xFFF0},  {8, 0xFFEE},  {9, 0xFFEC},  {10, 0xFFEA},
    {11, 0xFFE8}, {12, 0xFFE6}, {13, 0xFFE4}, {14, 0xFFE2}, {15, 0xFFE0},
    {0, 0xFFDE},  {1, 0xFFDC},  {2, 0xFFDA},  {3, 0xFFD8},  {4, 0xFFD6}};

bool irqAsserted(const Board& b) {
  return (b.option & 0x20) ? b.irqLatched : !b.irqPin;
}

bool pending(const Board& b, int source) {
  const TimerUnit& tm = b.timer;
  switch (source) {
    case IRQ:
      return irqAsserted(b);
    case RTI:
      return tm.tflg2 & tm.tmsk2 & 0x40;
    case IC1:
    case IC2:
    case IC3:
      return tm.tflg1 & tm.tmsk1 & (0x04 >> (source - IC1));
    case OC1:
    case OC2:
    case OC3:
    case OC4:
    case OC5:
      return tm.tflg1 & tm.tmsk1 & (0x80 >> (source - OC1));
    case TOF:
      return tm.tflg2 & tm.tmsk2 & 0x80;
    case PAOV:
      return tm.tflg2 & tm.tmsk2 & 0x20;
    case PAI:
      return tm.tflg2 & tm.tmsk2 & 0x10;
    case SPI:
      return (b.spsr & 0x80) && (b.spcr & 0x80);
    case SCI:
      return sciInterrupt(b);
    default:
      return false;
  }
}

uint16_t vectorFor(Board& b, int source) {
  if (source == IRQ) b.irqLatched = false;
  return kSourceInfo[source].vector;
}

uint16_t irqVectorOf(void* ctx) {
  Board& b = *static_cast<Board*>(ctx);
  syncPeripherals(b, b.cpu.cycles);
  uint8_t psel = b.hprio & 0x0F;
  if (psel == 5) psel = 6;  // the reserved code leaves IRQ on top
  for (int s = 0; s < kSources; ++s)
    if (kSourceInfo[s].psel == psel && pending(b, s)) return vectorFor(b, s);
  for (int s = 0; s < kSources; ++s)
    if (pending(b, s)) return vectorFor(b, s);
  return 0;
}

uint64_t nextEvent(const Board& b) {
  return std::min({nextTimerEvent(b), nextSciEvent(b), nextSpiEvent(b)});
}

}  // namespace

double eClockHz(const Board& b) { return b.options.crystal / 4.0; }

bool writingNonVolatile(Board& b) {
  constexpr uint8_t kEelatOrEepgm = 0x03;
  return (b.eep.pprog & kEelatOrEepgm) || chipBusy(b, b.cpu.cycles);
}

void updateInterrupts(Board& b) {
  bool any = false;
  for (int s = 0; s < kSources && !any; ++s) any = pending(b, s);
  b.cpu.irqPending = any;
  b.cpu.xirqPending = !b.xirqPin;
}

void syncPeripherals(Board& b, uint64_t t) {
  syncTimer(b, t);
  syncSci(b, t);
  syncSpi(b, t);
}

void limitSlice(Board& b) {
  if (nextEvent(b) < b.sliceEnd) b.cpu.leaveRun = true;
}

std::unique_ptr<Board> createBoard(const BoardOptions& options,
                                   const std::vector<uint8_t>& bootRom) {
  auto b = std::make_unique<Board>();
  b->options = options;
  b->bootRom.fill(0xFF);
  std::copy_n(bootRom.begin(), std::min<size_t>(bootRom.size(), 256),
              b->bootRom.begin());
  b->openBus.fill(0xFF);
  b->eeprom.fill(0xFF);
  b->ext.fill(options.memory == ExternalMemory::Ram ? 0x00 : 0xFF);
  b->chip.protectedWrites = options.memory == ExternalMemory::Eepr256s;
  b->cpu.bus.ctx = b.get();
  b->cpu.bus.read = busRead;
  b->cpu.bus.write = busWrite;
  b->cpu.irqVector = irqVectorOf;
  resetBoard(*b);
  return b;
}

void resetBoard(Board& b, uint16_t vector) {
  uint64_t t = b.cpu.cycles;
  syncPeripherals(b, t);
  b.config = b.configEeprom & 0x0F & ~Config::ROMON;
  b.hprio = b.options.normalModeJumper ? 0x25 : 0xC5;
  b.resetAt = t;
  resetRegisters(b);
  resetTimer(b);
  resetSci(b);
  resetEeprom(b);
  resetChip(b);
  b.irqLatched = false;
  b.cpu.stopDelay = 4064;
  b.copClearedAt = t;
  mapMemory(b);
  updateInterrupts(b);
  resetCpu(b.cpu, vector);
  ++b.resets;
}

void resetIntoNormalMode(Board& b) {
  bool jumper = b.options.normalModeJumper;
  b.options.normalModeJumper = true;
  resetBoard(b);
  b.options.normalModeJumper = jumper;
}

void setExitAddress(Board& b, uint16_t addr) {
  b.exitAddress = addr;
  b.exitReached = false;
  mapMemory(b);
}

void runBoard(Board& b, uint64_t until) {
  Cpu& cpu = b.cpu;
  const double txBefore = b.txLine.freeAt;
  while (cpu.cycles < until && !b.exitReached) {
    uint64_t t = cpu.cycles;
    syncPeripherals(b, t);
    if (b.endOnTransmit && b.txLine.freeAt != txBefore) break;
    if (copEnabled(b) && copDeadline(b) <= t) {
      resetBoard(b, 0xFFFA);
      continue;
    }
    updateInterrupts(b);
    b.sliceEnd = std::max(std::min(until, nextEvent(b)), t + 1);
    runCpuUntil(cpu, b.sliceEnd);
    if (cpu.state == CpuRunState::Stopped && cpu.cycles < b.sliceEnd) {
      // Nothing wakes the core before the next event; the board's time
      // goes on for the line and the host.
      if (b.endOnStop) break;
      cpu.cycles = b.sliceEnd;
    }
  }
  syncPeripherals(b, cpu.cycles);
  updateInterrupts(b);
}

uint8_t portAPins(Board& b) {
  uint8_t out = 0x78 | (b.timer.pactl & 0x80);
  return (b.porta & out) | (b.pinsA & ~out);
}

void drivePortA(Board& b, uint8_t levels) {
  uint64_t t = b.cpu.cycles;
  syncPeripherals(b, t);
  uint8_t before = portAPins(b);
  b.pinsA = levels;
  portAEdges(b, before, portAPins(b), t);
  updateInterrupts(b);
}

uint8_t portCPins(Board& b) { return (b.portc & b.ddrc) | (b.pinsC & ~b.ddrc); }

void drivePortC(Board& b, uint8_t levels) { b.pinsC = levels; }

void setIrqPin(Board& b, bool low) {
  if (low && b.irqPin) b.irqLatched = true;
  b.irqPin = !low;
  updateInterrupts(b);
}

void setXirqPin(Board& b, bool low) {
  b.xirqPin = !low;
  updateInterrupts(b);
}
