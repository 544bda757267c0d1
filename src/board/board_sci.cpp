// The SCI: BAUD, SCCR1, SCCR2, SCSR and SCDR, with its transmitter
// putting frames on the board's TxD wire and its receiver sampling the
// RxD wire with the 16x clock of its BAUD rate.
#include <cmath>

#include "board/board_parts.h"

namespace {

constexpr uint8_t kReceiveFlags =
    Sci::RDRF | Sci::IDLE | Sci::OR | Sci::NF | Sci::FE;

int dataBits(const SciUnit& s) { return s.sccr1 & 0x10 ? 9 : 8; }

double rtPeriod(uint8_t baud) {
  static const int prescale[4] = {1, 3, 4, 13};
  return prescale[(baud >> 4) & 3] * static_cast<double>(1 << (baud & 7));
}

double bitTime(const SciUnit& s) { return 16 * rtPeriod(s.baud); }
double frameTime(const SciUnit& s) { return (dataBits(s) + 2) * bitTime(s); }

void startFrame(Board& b, double start) {
  SciUnit& s = b.sci;
  uint16_t data = s.tdr;
  if (dataBits(s) == 9 && (s.sccr1 & 0x40)) data |= 0x100;
  s.shiftBusyUntil =
      sendCharacter(b.txLine, start, bitTime(s), data, dataBits(s));
  s.tdrFull = false;
  if (b.endOnTransmit) b.cpu.leaveRun = true;
}

void syncTransmitter(Board& b, double t) {
  SciUnit& s = b.sci;
  while ((s.sccr2 & Sci::TE) && s.shiftBusyUntil <= t) {
    if (s.tdrFull) {
      startFrame(b, s.shiftBusyUntil);
    } else if (s.sccr2 & Sci::SBK) {
      s.shiftBusyUntil =
          sendBreak(b.txLine, s.shiftBusyUntil, bitTime(s), dataBits(s) + 2);
      if (b.endOnTransmit) b.cpu.leaveRun = true;
    } else {
      break;
    }
  }
  s.flags &= ~(Sci::TDRE | Sci::TC);
  if (!s.tdrFull) {
    s.flags |= Sci::TDRE;
    if (s.shiftBusyUntil <= t && !(s.sccr2 & Sci::SBK)) s.flags |= Sci::TC;
  }
}

// The cycle at which the line has been idle for a whole frame after the
// last character, if it stays idle that long.
double idleTime(const Board& b) {
  const SciUnit& s = b.sci;
  if (!s.idleArmed) return kNever;
  double quiet = s.rx.pos + frameTime(s);
  double nextSpace = nextLevelTime(b.rxLine, s.rx.pos, 0);
  return nextSpace < quiet ? kNever : quiet;
}

void syncReceiver(Board& b, double t) {
  SciUnit& s = b.sci;
  if (!(s.sccr2 & Sci::RE)) {
    ignoreLine(s.rx, b.rxLine, t);
    return;
  }
  for (;;) {
    double idle = idleTime(b);
    ReceivedCharacter c;
    UartReceiver probe = s.rx;
    bool got = receiveCharacter(probe, b.rxLine, t, c);
    if (idle <= t && (!got || idle < c.time)) {
      s.flags |= Sci::IDLE;
      s.idleArmed = false;
    }
    if (!got) return;
    s.rx = probe;
    if (s.flags & Sci::RDRF) {
      s.flags |= Sci::OR;
    } else {
      s.rdr = c.data & 0xFF;
      s.rdr8 = c.data & 0x100;
      s.flags |= Sci::RDRF;
      s.flags &= ~(Sci::FE | Sci::NF);
      if (c.framingError) s.flags |= Sci::FE;
      if (c.noise) s.flags |= Sci::NF;
    }
    s.idleArmed = true;
  }
}

}  // namespace

double sciBitTime(const Board& b) { return bitTime(b.sci); }

void resetSci(Board& b) {
  SciUnit& s = b.sci;
  double t = static_cast<double>(b.cpu.cycles);
  double busy = s.shiftBusyUntil;
  s = SciUnit{};
  s.shiftBusyUntil = busy > t ? busy : t;  // a frame on the wire goes on
  s.rx.rtPeriod = rtPeriod(s.baud);
  s.rx.pos = t;
}

void syncSci(Board& b, uint64_t t) {
  syncReceiver(b, static_cast<double>(t));
  syncTransmitter(b, static_cast<double>(t));
}

uint64_t nextSciEvent(const Board& b) {
  const SciUnit& s = b.sci;
  double next = kNever;
  // Without their interrupts the flags wait for the next read of SCSR.
  if ((s.sccr2 & Sci::TE) && (s.sccr2 & (Sci::TIE | Sci::TCIE))) {
    bool busy = static_cast<double>(b.cpu.cycles) < s.shiftBusyUntil;
    if (s.tdrFull || busy || (s.sccr2 & Sci::SBK)) next = s.shiftBusyUntil;
  }
  if ((s.sccr2 & Sci::RE) && (s.sccr2 & (Sci::RIE | Sci::ILIE))) {
    double rx = nextReceiveTime(s.rx, b.rxLine);
    if (rx < next) next = rx;
    if (s.sccr2 & Sci::ILIE) {
      double idle = idleTime(b);
      if (idle < next) next = idle;
    }
  }
  if (next == kNever) return UINT64_MAX;
  return static_cast<uint64_t>(std::ceil(next));
}

bool sciInterrupt(const Board& b) {
  const SciUnit& s = b.sci;
  uint8_t f = s.flags, c = s.sccr2;
  return ((f & Sci::TDRE) && (c & Sci::TIE)) ||
         ((f & Sci::TC) && (c & Sci::TCIE)) ||
         ((f & (Sci::RDRF | Sci::OR)) && (c & Sci::RIE)) ||
         ((f & Sci::IDLE) && (c & Sci::ILIE));
}

uint8_t readSci(Board& b, uint8_t offset, uint64_t) {
  SciUnit& s = b.sci;
  switch (offset) {
    case Reg::BAUD:
      return s.baud;
    case Reg::SCCR1:
      return (s.sccr1 & 0x58) | (s.rdr8 ? 0x80 : 0);
    case Reg::SCCR2:
      return s.sccr2;
    case Reg::SCSR:
      s.flagsSeen = s.flags;
      return s.flags;
    default: {  // SCDR
      uint8_t clear = s.flagsSeen & kReceiveFlags;
      s.flags &= ~clear;
      s.flagsSeen &= ~clear;
      return s.rdr;
    }
  }
}

void writeSci(Board& b, uint8_t offset, uint8_t value, uint64_t t) {
  SciUnit& s = b.sci;
  double now = static_cast<double>(t);
  switch (offset) {
    case Reg::BAUD:
      s.baud = value & 0x37;
      s.rx.rtPeriod = rtPeriod(s.baud);
      break;
    case Reg::SCCR1:
      s.sccr1 = value & 0x58;
      s.rx.dataBits = dataBits(s);
      break;
    case Reg::SCCR2: {
      uint8_t old = s.sccr2;
      s.sccr2 = value;
      if ((value & Sci::TE) && !(old & Sci::TE)) {
        // A preamble of one idle frame goes out first.
        double from = s.shiftBusyUntil > now ? s.shiftBusyUntil : now;
        s.shiftBusyUntil = from + frameTime(s);
        b.txLine.freeAt = b.txLine.freeAt > s.shiftBusyUntil ? b.txLine.freeAt
                                                             : s.shiftBusyUntil;
      }
      if ((old & Sci::SBK) && !(value & Sci::SBK)) {
        syncTransmitter(b, now);
        // After a break at least one stop bit of mark.
        double from = s.shiftBusyUntil > now ? s.shiftBusyUntil : now;
        s.shiftBusyUntil = from + bitTime(s);
        if (b.txLine.freeAt < s.shiftBusyUntil)
          b.txLine.freeAt = s.shiftBusyUntil;
      }
      if ((value & Sci::RE) && !(old & Sci::RE)) {
        ignoreLine(s.rx, b.rxLine, now);
        s.idleArmed = false;
      }
      syncTransmitter(b, now);
      break;
    }
    case Reg::SCSR:
      break;  // read-only
    default:  // SCDR
      s.tdr = value;
      s.tdrFull = true;
      s.flagsSeen &= ~(Sci::TDRE | Sci::TC);
      if ((s.sccr2 & Sci::TE) && s.shiftBusyUntil <= now) startFrame(b, now);
      syncTransmitter(b, now);
      break;
  }
}
