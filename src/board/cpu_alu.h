// The arithmetic of the 68HC11 with its condition codes: each operation
// takes the CCR by reference, sets the bits the instruction affects and
// leaves the others alone.
#pragma once
#include <cstdint>

#include "board/cpu.h"

// Always inlined: the core keeps its registers in host registers only
// if no call takes their address.
#define WB_ALU inline __attribute__((always_inline))

namespace cpu_alu {

constexpr uint8_t C = Ccr::C, V = Ccr::V, Z = Ccr::Z, N = Ccr::N, H = Ccr::H;

// N and Z of each 8-bit result.
struct NzTable {
  uint8_t nz[256];
};
constexpr NzTable buildNzTable() {
  NzTable t{};
  for (int r = 0; r < 256; ++r)
    t.nz[r] = uint8_t(((r >> 4) & N) | (r == 0 ? Z : 0));
  return t;
}
inline constexpr NzTable kNz = buildNzTable();

WB_ALU uint8_t nz8(uint8_t r) { return kNz.nz[r]; }
WB_ALU uint8_t nz16(uint16_t r) { return r == 0 ? Z : uint8_t((r >> 12) & N); }

// Loads, stores, AND, OR, EOR, BIT, TAB, TBA: N, Z; V cleared.
WB_ALU uint8_t move8(uint8_t& ccr, uint8_t r) {
  ccr = (ccr & ~(N | Z | V)) | nz8(r);
  return r;
}
WB_ALU uint16_t move16(uint8_t& ccr, uint16_t r) {
  ccr = (ccr & ~(N | Z | V)) | nz16(r);
  return r;
}

// ADD, ADC, ABA: H, N, Z, V, C.
WB_ALU uint8_t add8(uint8_t& ccr, uint8_t a, uint8_t b, unsigned carry) {
  unsigned r = a + b + carry;
  uint8_t res = uint8_t(r);
  ccr = (ccr & ~(H | N | Z | V | C)) | (((a ^ b ^ r) & 0x10) << 1) | nz8(res) |
        (((a ^ r) & (b ^ r) & 0x80) >> 6) | ((r >> 8) & 1);
  return res;
}

// SUB, SBC, CMP, SBA, CBA, NEG: N, Z, V, C (C is the borrow).
WB_ALU uint8_t sub8(uint8_t& ccr, uint8_t a, uint8_t b, unsigned borrow) {
  unsigned r = unsigned(a) - b - borrow;
  uint8_t res = uint8_t(r);
  ccr = (ccr & ~(N | Z | V | C)) | nz8(res) |
        (((a ^ b) & (a ^ r) & 0x80) >> 6) | ((r >> 8) & 1);
  return res;
}

WB_ALU uint16_t add16(uint8_t& ccr, uint16_t a, uint16_t b) {
  uint32_t r = uint32_t(a) + b;
  uint16_t res = uint16_t(r);
  ccr = (ccr & ~(N | Z | V | C)) | nz16(res) |
        (((a ^ r) & (b ^ r) & 0x8000) >> 14) | ((r >> 16) & 1);
  return res;
}

// SUBD, CPD, CPX, CPY.
WB_ALU uint16_t sub16(uint8_t& ccr, uint16_t a, uint16_t b) {
  uint32_t r = uint32_t(a) - b;
  uint16_t res = uint16_t(r);
  ccr = (ccr & ~(N | Z | V | C)) | nz16(res) |
        (((a ^ b) & (a ^ r) & 0x8000) >> 14) | ((r >> 16) & 1);
  return res;
}

WB_ALU uint8_t neg8(uint8_t& ccr, uint8_t m) { return sub8(ccr, 0, m, 0); }

// COM: N, Z; V cleared, C set.
WB_ALU uint8_t com8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t(~m);
  ccr = (ccr & ~(N | Z | V)) | nz8(r) | C;
  return r;
}

// INC, DEC: N, Z, V; C unchanged.
WB_ALU uint8_t inc8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t(m + 1);
  ccr = (ccr & ~(N | Z | V)) | nz8(r) | (m == 0x7F ? V : 0);
  return r;
}
WB_ALU uint8_t dec8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t(m - 1);
  ccr = (ccr & ~(N | Z | V)) | nz8(r) | (m == 0x80 ? V : 0);
  return r;
}

// TST: N, Z; V and C cleared.
WB_ALU uint8_t tst8(uint8_t& ccr, uint8_t m) {
  ccr = (ccr & ~(N | Z | V | C)) | nz8(m);
  return m;
}

// CLR: Z set; N, V, C cleared.
WB_ALU uint8_t clr8(uint8_t& ccr, uint8_t) {
  ccr = (ccr & ~(N | V | C)) | Z;
  return 0;
}

// Shifts and rotates: N, Z, C from the result and the bit shifted out,
// V = N xor C.
WB_ALU uint8_t shiftFlags(uint8_t ccr, uint8_t nz, unsigned carry) {
  unsigned n = (nz >> 3) & 1;
  return uint8_t((ccr & ~(N | Z | V | C)) | nz | ((n ^ carry) << 1) | carry);
}
WB_ALU uint8_t asl8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t(m << 1);
  ccr = shiftFlags(ccr, nz8(r), m >> 7);
  return r;
}
WB_ALU uint8_t asr8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t((m >> 1) | (m & 0x80));
  ccr = shiftFlags(ccr, nz8(r), m & 1);
  return r;
}
WB_ALU uint8_t lsr8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t(m >> 1);
  ccr = shiftFlags(ccr, nz8(r), m & 1);
  return r;
}
WB_ALU uint8_t rol8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t((m << 1) | (ccr & C));
  ccr = shiftFlags(ccr, nz8(r), m >> 7);
  return r;
}
WB_ALU uint8_t ror8(uint8_t& ccr, uint8_t m) {
  uint8_t r = uint8_t((m >> 1) | ((ccr & C) << 7));
  ccr = shiftFlags(ccr, nz8(r), m & 1);
  return r;
}
WB_ALU uint16_t asl16(uint8_t& ccr, uint16_t d) {
  uint16_t r = uint16_t(d << 1);
  ccr = shiftFlags(ccr, nz16(r), d >> 15);
  return r;
}
WB_ALU uint16_t lsr16(uint8_t& ccr, uint16_t d) {
  uint16_t r = uint16_t(d >> 1);
  ccr = shiftFlags(ccr, nz16(r), d & 1);
  return r;
}

// DAA: corrects A after a BCD addition from H, C and the two digits.
// N, Z from the result; C set by a correction of the upper digit (and
// kept if it was set); V as the correcting addition leaves it.
WB_ALU uint8_t daa(uint8_t& ccr, uint8_t a) {
  unsigned low = a & 0x0F, high = a >> 4;
  uint8_t fix = 0;
  bool carry = ccr & C;
  if ((ccr & H) || low > 9) fix |= 0x06;
  if (carry || high > 9 || (high >= 9 && low > 9)) {
    fix |= 0x60;
    carry = true;
  }
  unsigned r = a + fix;
  uint8_t res = uint8_t(r);
  ccr = (ccr & ~(N | Z | V | C)) | nz8(res) |
        (((a ^ r) & (fix ^ r) & 0x80) >> 6) | (carry ? C : 0);
  return res;
}

// MUL: D = A * B; C = bit 7 of the result (to round B into A).
WB_ALU uint16_t mul(uint8_t& ccr, uint8_t a, uint8_t b) {
  uint16_t d = uint16_t(a * b);
  ccr = (ccr & ~C) | ((d >> 7) & 1);
  return d;
}

// IDIV: X = D / X, D = remainder; Z from the quotient, V cleared, C set
// for a divisor of zero, which gives the quotient $FFFF and leaves the
// dividend in D as the remainder.
WB_ALU void idiv(uint8_t& ccr, uint16_t& d, uint16_t& x) {
  ccr &= ~(Z | V | C);
  if (x == 0) {
    x = 0xFFFF;
    ccr |= C;
    return;
  }
  uint16_t q = d / x, r = d % x;
  x = q;
  d = r;
  if (q == 0) ccr |= Z;
}

// FDIV: X = (D * 65536) / X for D < X, D = remainder; Z from the
// quotient, V set if X <= D (the quotient would not be a fraction),
// C set for a divisor of zero. Overflow and division by zero give the
// quotient $FFFF and leave the dividend in D.
WB_ALU void fdiv(uint8_t& ccr, uint16_t& d, uint16_t& x) {
  ccr &= ~(Z | V | C);
  if (x <= d) {
    ccr |= V;
    if (x == 0) ccr |= C;
    x = 0xFFFF;
    return;
  }
  uint32_t n = uint32_t(d) << 16;
  uint16_t q = uint16_t(n / x), r = uint16_t(n % x);
  x = q;
  d = r;
  if (q == 0) ccr |= Z;
}

// For each value of N, Z, V, C (the low four CCR bits): bit k is set if
// branch opcode $20+k branches.
constexpr uint16_t branchMask(unsigned nzvc) {
  bool c = nzvc & C, z = nzvc & Z, n = nzvc & N, v = nzvc & V;
  bool base[8] = {true, !(c || z), !c, !z, !v, !n, n == v, !z && n == v};
  uint16_t mask = 0;
  for (int i = 0; i < 8; ++i) mask |= uint16_t((base[i] ? 1 : 2) << (2 * i));
  return mask;
}

struct BranchTable {
  uint16_t mask[16];
};

constexpr BranchTable buildBranchTable() {
  BranchTable t{};
  for (unsigned f = 0; f < 16; ++f) t.mask[f] = branchMask(f);
  return t;
}

inline constexpr BranchTable kBranchTable = buildBranchTable();

// The condition of branch opcode $20-$2F.
WB_ALU bool branchTaken(uint8_t ccr, uint8_t opcode) {
  return (kBranchTable.mask[ccr & 0x0F] >> (opcode & 0x0F)) & 1;
}

}  // namespace cpu_alu
