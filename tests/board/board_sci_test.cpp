// The SCI against the host's UART on the bit-level line: flags, overrun,
// break, the transmitter's timing and a mismatched rate.
#include <gtest/gtest.h>

#include "board/board_rig.h"
#include "board/host_uart.h"

namespace {

struct SciRig : BoardRig {
  HostUart host;
  SciRig(uint8_t baud, unsigned divisor) {
    poke(*b, 0x102B, baud);
    poke(*b, 0x102D, Sci::TE | Sci::RE);
    setHostDivisor(host, *b, divisor);
    host.rx.pos = static_cast<double>(b->cpu.cycles);
  }
  double now() { return static_cast<double>(b->cpu.cycles); }
  void send(uint8_t v) { hostSend(host, *b, now(), v); }
  void pass(uint64_t cycles) {
    idle(cycles);
    hostReceive(host, *b, now());
  }
};

TEST(BoardSci, OverrunKeepsTheFirstByte) {
  SciRig rig(0x30, 12);  // 9600 baud at both ends
  for (uint8_t v : {0x31, 0x32, 0x33}) rig.send(v);
  rig.pass(3 * 10 * 208 + 100);
  uint8_t scsr = peek(*rig.b, 0x102E);
  EXPECT_EQ(scsr & (Sci::RDRF | Sci::OR | Sci::FE), Sci::RDRF | Sci::OR);
  EXPECT_EQ(peek(*rig.b, 0x102F), 0x31);
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::RDRF | Sci::OR), 0);
  // The line stays idle for a frame: IDLE.
  rig.pass(3000);
  EXPECT_EQ(peek(*rig.b, 0x102E) & Sci::IDLE, Sci::IDLE);
}

TEST(BoardSci, ABreakIsZeroWithFramingError) {
  SciRig rig(0x30, 12);
  hostSendBreak(rig.host, *rig.b, rig.now(), 25);
  rig.pass(30 * 208);
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::RDRF | Sci::FE), Sci::RDRF | Sci::FE);
  EXPECT_EQ(peek(*rig.b, 0x102F), 0x00);
  rig.send(0x5A);  // after the break's mark, bytes come through again
  rig.pass(12 * 208);
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::RDRF | Sci::FE), Sci::RDRF);
  EXPECT_EQ(peek(*rig.b, 0x102F), 0x5A);
}

TEST(BoardSci, TransmitterFlagsAndTiming) {
  SciRig rig(0x30, 12);
  rig.pass(3000);  // past the preamble of TE
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::TDRE | Sci::TC), Sci::TDRE | Sci::TC);
  poke(*rig.b, 0x102F, 'A');
  poke(*rig.b, 0x102F, 'B');  // waits in the data register
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::TDRE | Sci::TC), 0);
  rig.pass(10 * 208 + 20);  // 'A' is out, 'B' in the shift register
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::TDRE | Sci::TC), Sci::TDRE);
  rig.pass(10 * 208);
  EXPECT_EQ(peek(*rig.b, 0x102E) & (Sci::TDRE | Sci::TC), Sci::TDRE | Sci::TC);
  ASSERT_EQ(rig.host.received.size(), 2u);
  EXPECT_EQ(rig.host.received[0], 'A');
  EXPECT_EQ(rig.host.received[1], 'B');
}

TEST(BoardSci, TheBootstrapSyncAtTheWrongRateArrivesAs80) {
  SciRig rig(0x30, 96);  // the host at 1200, the SCI at 9600
  rig.send(0xFF);
  rig.pass(12 * 1667);
  EXPECT_EQ(peek(*rig.b, 0x102E) & Sci::RDRF, Sci::RDRF);
  EXPECT_EQ(peek(*rig.b, 0x102F), 0x80);
}

TEST(BoardSci, ReceiveInterruptWakesWai) {
  SciRig rig(0x30, 12);
  rig.load(
      "        ldx #0x1000\n"
      "        ldaa #0x2c\n"  // RIE, TE, RE
      "        staa 0x2d,x\n"
      "        cli\n"
      "        wai\n"
      "        sei\n"
      "        rts\n"
      "h:      ldaa 0x2e,x\n"
      "        ldab 0x2f,x\n"
      "        stab 0x0080\n"
      "        rti\n",
      0xA000);
  rig.vector(0xFFD6, rig.labels["h"]);
  rig.send(0x77);
  uint64_t t0 = rig.b->cpu.cycles;
  ASSERT_TRUE(rig.call(0xA000, 100000));
  EXPECT_EQ(peek(*rig.b, 0x0080), 0x77);
  // The byte is complete at RT10 of its stop bit, 9 9/16 bits after its
  // start; the handler needs a few dozen cycles more.
  uint64_t took = rig.b->exitCycle - t0;
  EXPECT_GE(took, 153 * 13u);
  EXPECT_LT(took, 153 * 13u + 60);
}

}  // namespace

namespace {

TEST(BoardSci, SbkSendsABreakTheHostDetects) {
  SciRig rig(0x30, 12);
  rig.pass(3000);
  poke(*rig.b, 0x102D, Sci::TE | Sci::RE | Sci::SBK);
  rig.pass(25 * 208);
  poke(*rig.b, 0x102D, Sci::TE | Sci::RE);
  poke(*rig.b, 0x102F, 0x61);  // after the break's stop bit
  rig.pass(15 * 208);
  EXPECT_TRUE(rig.host.breakSeen);
  ASSERT_GE(rig.host.received.size(), 2u);
  EXPECT_EQ(rig.host.received.front(), 0x00);
  EXPECT_EQ(rig.host.received.back(), 0x61);
}

}  // namespace

namespace {

TEST(BoardSpi, AMasterTransferEndsAfterEightClocks) {
  BoardRig rig;
  Board& b = *rig.b;
  poke(b, 0x1028, 0x51);  // SPE, MSTR, E/4
  poke(b, 0x102A, 0x3C);
  EXPECT_EQ(peek(b, 0x1029) & 0x80, 0);
  rig.idle(40);
  EXPECT_EQ(peek(b, 0x1029) & 0x80, 0x80);  // SPIF
  EXPECT_EQ(peek(b, 0x102A), 0xFF);         // nothing on MISO
  EXPECT_EQ(peek(b, 0x1029) & 0x80, 0);     // cleared by SPSR, SPDR
  poke(b, 0x102A, 0x01);
  poke(b, 0x102A, 0x02);  // during the transfer: WCOL
  EXPECT_EQ(peek(b, 0x1029) & 0x40, 0x40);
}

}  // namespace
