// The other end of the board's serial line: a UART like the PC's, with a
// transmit holding register in front of its shift register and a receive
// buffer, at 115200 / divisor baud, 8N1. Time is the board's (E cycles).
#pragma once
#include <cstdint>
#include <deque>

#include "board/board.h"

struct HostUart {
  double bitTime = 1;      // E cycles per bit
  double shiftFreeAt = 0;  // the shift register has sent its frame
  UartReceiver rx;
  std::deque<uint8_t> received;  // bytes not yet read
  size_t capacity = 4096;        // more are lost (overrun)
  bool overrun = false;
  bool breakSeen = false;  // a frame of space with a low stop bit came
};

// Sets the rate from the divisor of the 115200 Hz clock.
void setHostDivisor(HostUart& u, const Board& b, unsigned divisor);
// Sets the rate in baud (for a pseudo-terminal's own setting).
void setHostBaud(HostUart& u, const Board& b, double baud);
// Hands one byte to the transmitter at cycle `now`; returns the cycle at
// which the holding register is free again (when the byte has gone into
// the shift register).
double hostSend(HostUart& u, Board& b, double now, uint8_t value);
// Holds the line at space for the given time in bit times.
double hostSendBreak(HostUart& u, Board& b, double now, int bitTimes);
// Takes what the board has sent up to cycle `now` into `received`.
void hostReceive(HostUart& u, Board& b, double now);
// When the next byte from the board will be complete (kNever if none is
// on the way).
double hostNextReceive(const HostUart& u, const Board& b);
