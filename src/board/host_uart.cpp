#include "board/host_uart.h"

void setHostDivisor(HostUart& u, const Board& b, unsigned divisor) {
  setHostBaud(u, b, 115200.0 / (divisor ? divisor : 1));
}

void setHostBaud(HostUart& u, const Board& b, double baud) {
  if (baud < 1) baud = 1;
  u.bitTime = eClockHz(b) / baud;
  u.rx.rtPeriod = u.bitTime / 16;
  u.rx.dataBits = 8;
}

double hostSend(HostUart& u, Board& b, double now, uint8_t value) {
  double start = u.shiftFreeAt > now ? u.shiftFreeAt : now;
  u.shiftFreeAt = sendCharacter(b.rxLine, start, u.bitTime, value, 8);
  return start;
}

double hostSendBreak(HostUart& u, Board& b, double now, int bitTimes) {
  double start = u.shiftFreeAt > now ? u.shiftFreeAt : now;
  // The line returns to mark for at least one bit before the next frame.
  u.shiftFreeAt = sendBreak(b.rxLine, start, u.bitTime, bitTimes) + u.bitTime;
  return u.shiftFreeAt;
}

void hostReceive(HostUart& u, Board& b, double now) {
  ReceivedCharacter c;
  while (receiveCharacter(u.rx, b.txLine, now, c)) {
    if (c.framingError && c.data == 0) u.breakSeen = true;
    if (u.received.size() >= u.capacity) {
      u.overrun = true;
      continue;
    }
    u.received.push_back(static_cast<uint8_t>(c.data));
  }
}

double hostNextReceive(const HostUart& u, const Board& b) {
  return nextReceiveTime(u.rx, b.txLine);
}
