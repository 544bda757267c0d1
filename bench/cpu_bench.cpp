// Speed of the 68HC11 core on plain RAM: a CPU-bound loop of loads,
// stores, arithmetic, branches and JSR/RTS. Prints emulated E cycles per
// host second and the ratio to a real board's 2 MHz E clock.
//
//   build/bench/cpu_bench [E-cycles]      (default 4000000000)
//
// Host instructions per emulated E cycle: run it under
// valgrind --tool=callgrind with two cycle counts and divide the
// difference of the instruction counts by the difference of the cycles
// (docs/cpu.md).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/cpu.h"

namespace {

// Assembled by m68hc11-as and linked at $8000:
//   start: lds  #$01FF
//   outer: ldx  #$0100
//   loop:  ldaa 0,x      adda #3      staa 0,x
//          ldab $10      addb #1      stab $10
//          ldd  $20      addd #$1234  std  $20
//          jsr  sub      inx          cpx  #$0180
//          bne  loop     bra  outer
//   sub:   ldy  $0030    iny          sty  $0030    rts
const uint8_t kProgram[] = {
    0x8e, 0x01, 0xff, 0xce, 0x01, 0x00, 0xa6, 0x00, 0x8b, 0x03, 0xa7, 0x00,
    0xd6, 0x10, 0xcb, 0x01, 0xd7, 0x10, 0xdc, 0x20, 0xc3, 0x12, 0x34, 0xdd,
    0x20, 0xbd, 0x80, 0x24, 0x08, 0x8c, 0x01, 0x80, 0x26, 0xe4, 0x20, 0xdf,
    0x18, 0xfe, 0x00, 0x30, 0x18, 0x08, 0x18, 0xff, 0x00, 0x30, 0x39};

}  // namespace

int main(int argc, char** argv) {
  uint64_t total = argc > 1 ? strtoull(argv[1], nullptr, 10) : 4000000000ull;
  std::vector<uint8_t> ram(0x10000, 0);
  memcpy(&ram[0x8000], kProgram, sizeof kProgram);
  ram[0xFFFE] = 0x80;
  ram[0xFFFF] = 0x00;
  Cpu cpu;
  for (int p = 0; p < 256; ++p)
    cpu.bus.readPage[p] = cpu.bus.writePage[p] = &ram[p * 256];
  resetCpu(cpu);

  // The board runs the core in slices up to its next event; a slice of
  // 10000 cycles is typical for a board whose timer and line are idle.
  // Five rounds: on a shared machine the best one shows the core, the
  // median what the others left of the machine.
  const uint64_t slice = 10000;
  const int rounds = 5;
  std::vector<double> rates;
  double seconds = 0;
  for (int round = 0; round < rounds; ++round) {
    uint64_t start = cpu.cycles, end = start + total / rounds;
    auto t0 = std::chrono::steady_clock::now();
    while (cpu.cycles < end) runCpuUntil(cpu, cpu.cycles + slice);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    seconds += s;
    rates.push_back(double(cpu.cycles - start) / s);
  }
  std::sort(rates.begin(), rates.end());
  printf("cpu_bench: %llu E cycles in %.3f s, %d rounds\n",
         (unsigned long long)cpu.cycles, seconds, rounds);
  printf(
      "cpu_bench: best %.3g E cycles per second, %.0f x a real 2 MHz "
      "board\n",
      rates.back(), rates.back() / 2e6);
  printf(
      "cpu_bench: median %.3g E cycles per second, %.0f x a real 2 MHz "
      "board\n",
      rates[rounds / 2], rates[rounds / 2] / 2e6);
  return 0;
}
