// The serial line at bit level. Each direction is a wire that carries
// the frames its sender put on it, each at the sender's own bit time; a
// receiver samples the wire with its own 16x clock, as a UART does. Time
// is counted in E cycles of the board (fractions allowed, since the host's
// bit times are not whole numbers of E cycles).
#pragma once
#include <cstdint>
#include <deque>
#include <limits>

constexpr double kNever = std::numeric_limits<double>::infinity();

// One frame on the wire: count bit cells from start on, bit 0 of bits
// first; a 1 is mark (idle level), a 0 is space. Outside the frames the
// line is at mark.
struct LineFrame {
  double start = 0;
  double bitTime = 1;
  uint32_t bits = 0;
  uint8_t count = 0;
};

struct LineWire {
  std::deque<LineFrame> frames;  // in time order, not overlapping
  double freeAt = 0;             // end of the last frame
};

double frameEnd(const LineFrame& f);
// Sends a character frame (start bit, dataBits data bits from the least
// significant on, one stop bit) no earlier than `earliest` and not before
// the previous frame has ended. Returns the time the frame ends.
double sendCharacter(LineWire& w, double earliest, double bitTime,
                     uint16_t data, int dataBits);
// Holds the line at space for bitCount bit times (a break); returns the
// time it ends.
double sendBreak(LineWire& w, double earliest, double bitTime, int bitCount);
// 1 (mark) or 0 (space) at time t.
int lineLevel(const LineWire& w, double t);
// The earliest time >= t at which the line is at the given level, from
// what the wire holds (kNever if it never is).
double nextLevelTime(const LineWire& w, double t, int level);

// A receiver with a 16x sample clock: it waits for a mark sample followed
// by a space sample (RT1), validates the start bit at RT3, RT5 and RT7,
// samples each bit at RT8, RT9 and RT10 (majority of three) and reports a
// framing error when the stop bit reads space.
struct UartReceiver {
  double rtPeriod = 1;  // sample clock period: bit time / 16
  double rtPhase = 0;   // a time at which the sample clock ticks
  double pos = 0;       // the wire has been examined up to this time
  int dataBits = 8;
};

struct ReceivedCharacter {
  uint16_t data = 0;
  bool framingError = false;
  bool noise = false;
  double time = 0;  // when the receiver had the character (stop bit sample)
};

// When the next character the wire holds will be complete at this
// receiver (kNever if the wire holds none after pos).
double nextReceiveTime(const UartReceiver& rx, const LineWire& w);
// Takes the next character whose sampling ends by `now`; false if there
// is none. Frames the receiver has passed are dropped from the wire.
bool receiveCharacter(UartReceiver& rx, LineWire& w, double now,
                      ReceivedCharacter& out);
// Skips everything on the wire up to `now` (a receiver that is off).
void ignoreLine(UartReceiver& rx, LineWire& w, double now);
