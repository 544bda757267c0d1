#include "board/serial_line.h"

#include <cmath>

namespace {

int bitOf(const LineFrame& f, int cell) { return (f.bits >> cell) & 1; }

double appendFrame(LineWire& w, double earliest, double bitTime, uint32_t bits,
                   int count) {
  LineFrame f;
  f.start = earliest > w.freeAt ? earliest : w.freeAt;
  f.bitTime = bitTime;
  f.bits = bits;
  f.count = static_cast<uint8_t>(count);
  w.frames.push_back(f);
  w.freeAt = frameEnd(f);
  return w.freeAt;
}

// The cell of frame f that holds time t (t within the frame).
int cellAt(const LineFrame& f, double t) {
  int k = static_cast<int>(std::floor((t - f.start) / f.bitTime));
  if (k < 0) return 0;
  if (k >= f.count) return f.count - 1;
  return k;
}

// Three samples at RT8, RT9 and RT10 of bit cell `cell` counted from the
// start bit; majority vote, noise when they differ.
int sampleBit(const UartReceiver& rx, const LineWire& w, double rt1, int cell,
              bool& noise) {
  int ones = 0;
  for (int k = 7; k <= 9; ++k)
    ones += lineLevel(w, rt1 + (16.0 * cell + k) * rx.rtPeriod);
  if (ones != 0 && ones != 3) noise = true;
  return ones >= 2 ? 1 : 0;
}

double firstTickAtOrAfter(const UartReceiver& rx, double t) {
  return rx.rtPhase + std::ceil((t - rx.rtPhase) / rx.rtPeriod) * rx.rtPeriod;
}

void dropPassedFrames(LineWire& w, double pos) {
  while (!w.frames.empty() && frameEnd(w.frames.front()) <= pos)
    w.frames.pop_front();
}

// The first change from mark to space at or after t.
double nextFallingEdge(const LineWire& w, double t) {
  int before = 1;  // the level in front of the frame under inspection
  double prevEnd = -kNever;
  for (const LineFrame& f : w.frames) {
    if (f.start > prevEnd) before = 1;  // a gap at mark between frames
    for (int k = 0; k < f.count; ++k) {
      int level = bitOf(f, k);
      double edge = f.start + k * f.bitTime;
      if (before == 1 && level == 0 && edge >= t) return edge;
      before = level;
    }
    prevEnd = frameEnd(f);
  }
  return kNever;
}

// RT1 of the next start bit after rx.pos, or kNever.
double nextStartTick(const UartReceiver& rx, const LineWire& w) {
  double edge = nextFallingEdge(w, rx.pos);
  if (edge == kNever) return kNever;
  return firstTickAtOrAfter(rx, edge);
}

double frameDoneOffset(const UartReceiver& rx) {
  return (16.0 * (rx.dataBits + 1) + 9) * rx.rtPeriod;
}

}  // namespace

double frameEnd(const LineFrame& f) { return f.start + f.count * f.bitTime; }

double sendCharacter(LineWire& w, double earliest, double bitTime,
                     uint16_t data, int dataBits) {
  uint32_t mask = (1u << dataBits) - 1;
  uint32_t bits = ((data & mask) << 1) | (1u << (dataBits + 1));
  return appendFrame(w, earliest, bitTime, bits, dataBits + 2);
}

double sendBreak(LineWire& w, double earliest, double bitTime, int bitCount) {
  double end = earliest;
  while (bitCount > 0) {
    int n = bitCount > 24 ? 24 : bitCount;
    end = appendFrame(w, earliest, bitTime, 0, n);
    bitCount -= n;
  }
  return end;
}

int lineLevel(const LineWire& w, double t) {
  for (const LineFrame& f : w.frames) {
    if (t < f.start) return 1;
    if (t < frameEnd(f)) return bitOf(f, cellAt(f, t));
  }
  return 1;
}

double nextLevelTime(const LineWire& w, double t, int level) {
  if (lineLevel(w, t) == level) return t;
  double cur = t;
  for (size_t i = 0; i < w.frames.size(); ++i) {
    const LineFrame& f = w.frames[i];
    double end = frameEnd(f);
    if (end <= cur) continue;
    if (f.start > cur) {
      // A gap at mark before this frame; level is space here.
      cur = f.start;
      if (bitOf(f, 0) == level) return cur;
    }
    for (int k = cellAt(f, cur) + 1; k < f.count; ++k)
      if (bitOf(f, k) == level) return f.start + k * f.bitTime;
    cur = end;
    bool nextAdjoins = i + 1 < w.frames.size() && w.frames[i + 1].start <= cur;
    if (!nextAdjoins && level == 1) return cur;
    if (nextAdjoins && bitOf(w.frames[i + 1], 0) == level) return cur;
  }
  return level == 1 ? cur : kNever;
}

double nextReceiveTime(const UartReceiver& rx, const LineWire& w) {
  double rt1 = nextStartTick(rx, w);
  if (rt1 == kNever) return kNever;
  return rt1 + frameDoneOffset(rx);
}

bool receiveCharacter(UartReceiver& rx, LineWire& w, double now,
                      ReceivedCharacter& out) {
  for (;;) {
    double rt1 = nextStartTick(rx, w);
    if (rt1 == kNever) {
      dropPassedFrames(w, rx.pos);
      return false;
    }
    double done = rt1 + frameDoneOffset(rx);
    if (done > now) return false;
    int spaces = 0;
    for (int k = 2; k <= 6; k += 2)
      spaces += 1 - lineLevel(w, rt1 + k * rx.rtPeriod);
    if (spaces < 2) {  // a glitch, not a start bit
      rx.pos = rt1 + 6 * rx.rtPeriod;
      continue;
    }
    out = ReceivedCharacter{};
    for (int i = 0; i < rx.dataBits; ++i)
      out.data |= sampleBit(rx, w, rt1, i + 1, out.noise) << i;
    out.framingError = sampleBit(rx, w, rt1, rx.dataBits + 1, out.noise) == 0;
    out.time = done;
    rx.pos = done;
    dropPassedFrames(w, rx.pos);
    return true;
  }
}

void ignoreLine(UartReceiver& rx, LineWire& w, double now) {
  if (now > rx.pos) rx.pos = now;
  // Stay inside a frame that is still going on, so that its remaining
  // bits are not taken for a new start bit.
  for (const LineFrame& f : w.frames)
    if (f.start <= rx.pos && rx.pos < frameEnd(f)) rx.pos = frameEnd(f);
  dropPassedFrames(w, rx.pos);
}
