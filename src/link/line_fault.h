// The fault hook of the simulated line, for tests of the protocols'
// checks: the byte the host sends as number SerialLink::faultAtByte
// (counting from 0 in sentBytes) arrives with its lowest bit flipped, or
// with faultDrops set, not at all.
#pragma once
#include <cstdint>

#include "link/serial_port.h"

// Counts the byte; false if the line loses it.
inline bool passLineFault(SerialLink& l, uint8_t& value) {
  bool hit =
      l.faultAtByte >= 0 && l.sentBytes == static_cast<uint64_t>(l.faultAtByte);
  ++l.sentBytes;
  if (hit && l.faultDrops) return false;
  if (hit) value ^= 0x01;
  return true;
}
