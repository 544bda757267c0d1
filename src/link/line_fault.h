// The fault hook of the simulated line, for tests of the protocols'
// checks: the byte the host sends as number atByte (counting from 0 in
// sentBytes) arrives with its lowest bit flipped, or with drops set, not
// at all.
#pragma once
#include <cstdint>

struct LineFault {
  uint64_t sentBytes = 0;
  int64_t atByte = -1;  // -1: a clean line
  bool drops = false;
};

// Counts the byte; false if the line loses it.
inline bool passLineFault(LineFault& f, uint8_t& value) {
  bool hit = f.atByte >= 0 && f.sentBytes == static_cast<uint64_t>(f.atByte);
  ++f.sentBytes;
  if (hit && f.drops) return false;
  if (hit) value ^= 0x01;
  return true;
}
