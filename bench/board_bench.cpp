// Speed of the whole simulated board: the CPU-bound loop of cpu_bench
// (loads, stores, arithmetic, branches, JSR/RTS) in the board's external
// RAM, run through runBoard with the timer counting, once with the
// peripherals quiet and once with the real-time interrupt taken every
// 4 ms and the SCI sending at 9600 baud all the time. Prints emulated E
// cycles per host second and the ratio to a real board's 2 MHz E clock.
//
//   build/bench/board_bench [E-cycles]      (default 2000000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/host_uart.h"

namespace {

// Assembled by m68hc11-as and linked at $8000 (the loop of cpu_bench,
// with an RTI and SCI set-up in front and an RTI handler behind):
//   start: lds  #$01FF
//          ldx  #$1000
//          ldaa #$30      staa $2B,x    ; 9600 baud
//          ldaa #$08      staa $2D,x    ; transmitter on
//          ldaa #$40      staa $24,x    ; RTII
//          cli
//   outer: ldx  #$0100
//   loop:  ldaa 0,x   adda #3  staa 0,x
//          ldab $10   addb #1  stab $10
//          ldd  $20   addd #$1234  std $20
//          jsr  sub   inx   cpx #$0180
//          bne  loop  bra outer
//   sub:   ldy  $0030  iny  sty $0030  rts
//   rti:   ldaa #$40  staa $1025      ; clear RTIF
//          ldaa $102E ldaa #$55 staa $102F  ; keep the SCI busy
//          rti
const uint8_t kProgram[] = {
    0x8e, 0x01, 0xff, 0xce, 0x10, 0x00, 0x86, 0x30, 0xa7, 0x2b, 0x86,
    0x08, 0xa7, 0x2d, 0x86, 0x40, 0xa7, 0x24, 0x0e, 0xce, 0x01, 0x00,
    0xa6, 0x00, 0x8b, 0x03, 0xa7, 0x00, 0xd6, 0x10, 0xcb, 0x01, 0xd7,
    0x10, 0xdc, 0x20, 0xc3, 0x12, 0x34, 0xdd, 0x20, 0xbd, 0x80, 0x34,
    0x08, 0x8c, 0x01, 0x80, 0x26, 0xe4, 0x20, 0xdf, 0x18, 0xfe, 0x00,
    0x30, 0x18, 0x08, 0x18, 0xff, 0x00, 0x30, 0x39, 0x86, 0x40, 0xb7,
    0x10, 0x25, 0xb6, 0x10, 0x2e, 0x86, 0x55, 0xb7, 0x10, 0x2f, 0x3b};
constexpr uint16_t kQuietStart = 0x8013;  // at outer: no interrupts
constexpr uint16_t kRtiHandler = 0x803F;

double run(uint64_t total, bool busy) {
  BoardOptions o;
  o.normalModeJumper = true;
  auto b = createBoard(o, {});
  for (size_t i = 0; i < sizeof kProgram; ++i)
    storeDirect(*b, 0x8000 + i, kProgram[i]);
  storeDirect(*b, 0xFFF0, kRtiHandler >> 8);
  storeDirect(*b, 0xFFF1, kRtiHandler & 0xFF);
  resetBoard(*b);
  b->cpu.pc = busy ? 0x8000 : kQuietStart;
  b->cpu.sp = 0x01FF;
  HostUart host;
  setHostDivisor(host, *b, 12);
  auto t0 = std::chrono::steady_clock::now();
  const uint64_t step = 2000000;  // the host looks at the line every second
  while (b->cpu.cycles < total) {
    runBoard(*b, b->cpu.cycles + step);
    hostReceive(host, *b, static_cast<double>(b->cpu.cycles));
    host.received.clear();
  }
  auto t1 = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(t1 - t0).count();
  return double(b->cpu.cycles) / seconds;
}

// The best of three rounds, as the machine may be busy with other work.
void report(uint64_t total, bool busy) {
  double best = 0;
  for (int round = 0; round < 3; ++round) {
    double rate = run(total, busy);
    if (rate > best) best = rate;
  }
  std::printf(
      "board_bench %-30s best of 3: %.3g E cycles per second, %.0f x a "
      "real 2 MHz board\n",
      busy ? "(RTI every 4 ms, SCI sending)" : "(peripherals quiet)", best,
      best / 2e6);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t total = argc > 1 ? strtoull(argv[1], nullptr, 10) : 2000000000ull;
  report(total, false);
  report(total, true);
  return 0;
}
