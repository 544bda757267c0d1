// The main timer: TCNT with its prescaler, three input captures, five
// output compares with their pin actions, overflow, the real-time
// interrupt, the pulse accumulator on PA7 and the COP watchdog.
#include "board/board_parts.h"

namespace {

constexpr uint8_t TOF = 0x80, RTIF = 0x40, PAOVF = 0x20, PAIF = 0x10;
constexpr uint8_t PAEN = 0x40, PAMOD = 0x20, PEDGE = 0x10, DDRA7 = 0x80;

uint64_t counterWrap(const TimerUnit& tm) { return 65536ull * tm.prescale; }

// The cycle after t at which TCNT turns to `value`.
uint64_t nextMatch(const TimerUnit& tm, uint64_t t, uint16_t value) {
  int64_t k = (static_cast<int64_t>(t) - tm.origin) / tm.prescale;
  int64_t next = k + 1 + ((value - (k + 1)) & 0xFFFF);
  return static_cast<uint64_t>(tm.origin + next * tm.prescale);
}

uint64_t rtiPeriod(const TimerUnit& tm) { return 8192ull << (tm.pactl & 3); }

void scheduleRti(TimerUnit& tm, uint64_t t) {
  uint64_t p = rtiPeriod(tm);
  tm.nextRti = tm.rtiOrigin + ((t - tm.rtiOrigin) / p + 1) * p;
}

bool pa7Level(Board& b) { return portAPins(b) & 0x80; }

bool gateOpen(Board& b) {
  const TimerUnit& tm = b.timer;
  if ((tm.pactl & (PAEN | PAMOD)) != (PAEN | PAMOD)) return false;
  return pa7Level(b) == !(tm.pactl & PEDGE);
}

void countPulses(Board& b, unsigned n) {
  TimerUnit& tm = b.timer;
  if (tm.pacnt + n > 0xFF) tm.tflg2 |= PAOVF;
  tm.pacnt = static_cast<uint8_t>(tm.pacnt + n);
}

// Gated time accumulation: the E/64 ticks from gateBase to t, counted
// if the gate was open.
void countGateTicks(Board& b, bool open, uint64_t t) {
  TimerUnit& tm = b.timer;
  if (open && t > tm.gateBase) {
    uint64_t ticks = t / 64 - tm.gateBase / 64;
    while (ticks > 0) {
      unsigned n = ticks > 256 ? 256 : static_cast<unsigned>(ticks);
      countPulses(b, n);
      ticks -= n;
    }
  }
  tm.gateBase = t;
}

void accumulate(Board& b, uint64_t t) { countGateTicks(b, gateOpen(b), t); }

void compareAction(Board& b, int index, uint64_t t) {
  TimerUnit& tm = b.timer;
  uint8_t before = portAPins(b);
  if (index == 0) {
    uint8_t mask = tm.oc1m & 0x78;
    if (tm.pactl & DDRA7) mask |= tm.oc1m & 0x80;
    b.porta = (b.porta & ~mask) | (tm.oc1d & mask);
  } else {
    uint8_t pin = 0x40 >> (index - 1);
    switch ((tm.tctl1 >> (6 - 2 * (index - 1))) & 3) {
      case 1:
        b.porta ^= pin;
        break;
      case 2:
        b.porta &= ~pin;
        break;
      case 3:
        b.porta |= pin;
        break;
    }
  }
  portAEdges(b, before, portAPins(b), t);
}

}  // namespace

uint16_t counterAt(const Board& b, uint64_t t) {
  const TimerUnit& tm = b.timer;
  return static_cast<uint16_t>(
      ((static_cast<int64_t>(t) - tm.origin) / tm.prescale) & 0xFFFF);
}

void resetTimer(Board& b) {
  TimerUnit& tm = b.timer;
  uint64_t t = b.cpu.cycles;
  tm = TimerUnit{};
  tm.origin = static_cast<int64_t>(t);
  tm.rtiOrigin = t;
  tm.gateBase = t;
  scheduleRti(tm, t);
  rescheduleCompares(b, t);
}

void rescheduleCompares(Board& b, uint64_t t) {
  TimerUnit& tm = b.timer;
  for (int i = 0; i < 5; ++i) tm.nextCompare[i] = nextMatch(tm, t, tm.toc[i]);
  tm.nextOverflow = nextMatch(tm, t, 0);
}

void setPrescaler(Board& b, uint32_t prescale, uint64_t t) {
  TimerUnit& tm = b.timer;
  if (prescale == tm.prescale) return;
  uint16_t c = counterAt(b, t);
  tm.prescale = prescale;
  tm.origin = static_cast<int64_t>(t) - static_cast<int64_t>(c) * prescale;
  rescheduleCompares(b, t);
}

void syncTimer(Board& b, uint64_t t) {
  TimerUnit& tm = b.timer;
  for (int i = 0; i < 5; ++i) {
    while (tm.nextCompare[i] <= t) {
      tm.tflg1 |= 0x80 >> i;
      compareAction(b, i, tm.nextCompare[i]);
      tm.nextCompare[i] += counterWrap(tm);
    }
  }
  while (tm.nextOverflow <= t) {
    tm.tflg2 |= TOF;
    tm.nextOverflow += counterWrap(tm);
  }
  while (tm.nextRti <= t) {
    tm.tflg2 |= RTIF;
    tm.nextRti += rtiPeriod(tm);
  }
  accumulate(b, t);
}

// Only flags that can interrupt need an event; the others are brought up
// to date when the registers are read (syncTimer), and so are the pins.
uint64_t nextTimerEvent(const Board& b) {
  const TimerUnit& tm = b.timer;
  uint64_t next = UINT64_MAX;
  for (int i = 0; i < 5; ++i)
    if ((tm.tmsk1 & (0x80 >> i)) && tm.nextCompare[i] < next)
      next = tm.nextCompare[i];
  if ((tm.tmsk2 & TOF) && tm.nextOverflow < next) next = tm.nextOverflow;
  if ((tm.tmsk2 & RTIF) && tm.nextRti < next) next = tm.nextRti;
  if ((tm.tmsk2 & PAOVF) && gateOpen(const_cast<Board&>(b))) {
    uint64_t ovf = (tm.gateBase / 64 + (256 - tm.pacnt)) * 64;
    if (ovf < next) next = ovf;
  }
  if (copEnabled(b) && copDeadline(b) < next) next = copDeadline(b);
  return next;
}

void writeTimerFlags(Board& b, uint8_t offset, uint8_t value) {
  if (offset == Reg::TFLG1)
    b.timer.tflg1 &= ~value;
  else
    b.timer.tflg2 &= ~(value & 0xF0);
}

void forceCompares(Board& b, uint8_t mask) {
  for (int i = 0; i < 5; ++i)
    if (mask & (0x80 >> i)) compareAction(b, i, b.cpu.cycles);
}

void portAEdges(Board& b, uint8_t before, uint8_t after, uint64_t t) {
  TimerUnit& tm = b.timer;
  uint8_t rising = ~before & after, falling = before & ~after;
  for (int ic = 0; ic < 3; ++ic) {
    uint8_t pin = 0x04 >> ic;
    int edges = (tm.tctl2 >> (4 - 2 * ic)) & 3;
    if (((edges & 1) && (rising & pin)) || ((edges & 2) && (falling & pin))) {
      tm.tic[ic] = counterAt(b, t);
      tm.tflg1 |= 0x04 >> ic;
    }
  }
  if (!(tm.pactl & PAEN) || !((rising | falling) & 0x80)) return;
  bool pedge = tm.pactl & PEDGE;
  if (!(tm.pactl & PAMOD)) {
    if (pedge ? (rising & 0x80) : (falling & 0x80)) {
      countPulses(b, 1);
      tm.tflg2 |= PAIF;
    }
    return;
  }
  // Gated mode: count up to the edge with the gate as it was; the edge
  // that closes the gate sets PAIF.
  bool wasOpen = (before & 0x80) == (pedge ? 0 : 0x80);
  countGateTicks(b, wasOpen, t);
  if (wasOpen) tm.tflg2 |= PAIF;
}

void writePactl(Board& b, uint8_t value, uint64_t t) {
  TimerUnit& tm = b.timer;
  accumulate(b, t);
  uint8_t oldRate = tm.pactl & 3;
  tm.pactl = value & 0xF3;
  if ((tm.pactl & 3) != oldRate) scheduleRti(tm, t);
  tm.gateBase = t;
}

uint8_t readPacnt(Board& b, uint64_t t) {
  accumulate(b, t);
  return b.timer.pacnt;
}

void writePacnt(Board& b, uint8_t value, uint64_t t) {
  accumulate(b, t);
  b.timer.pacnt = value;
}

bool copEnabled(const Board& b) {
  return !(b.config & Config::NOCOP) && !inSpecialMode(b);
}

uint64_t copPeriod(const Board& b) { return 32768ull << (2 * (b.option & 3)); }

uint64_t copDeadline(const Board& b) { return b.copClearedAt + copPeriod(b); }

void serviceCop(Board& b, uint8_t value, uint64_t t) {
  if (value == 0x55) {
    b.copArmed = true;
  } else if (value == 0xAA && b.copArmed) {
    b.copArmed = false;
    b.copClearedAt = t;
  }
}
