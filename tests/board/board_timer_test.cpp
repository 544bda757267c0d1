// The timer, its interrupts and the COP, with programs from the GNU
// assembler.
#include <gtest/gtest.h>

#include "board/board_rig.h"

namespace {

// Sets OC2 to TCNT + the word at $0080, waits in WAI for its interrupt;
// the handler stores TCNT at $0082 and toggles PA6 (TCTL1 OM2:OL2 = 01).
constexpr const char* kCompareMain =
    "        ldx #0x1000\n"
    "        ldaa #0x40\n"
    "        staa 0x20,x\n"  // TCTL1: toggle OC2
    "        ldd 0x0e,x\n"
    "        addd 0x0080\n"
    "        std 0x18,x\n"  // TOC2
    "        ldaa #0x40\n"
    "        staa 0x23,x\n"  // clear OC2F
    "        staa 0x22,x\n"  // OC2I
    "        cli\n"
    "        wai\n"
    "        sei\n"
    "        rts\n";
constexpr const char* kCompareHandler =
    "        ldd 0x0e,x\n"
    "        std 0x0082\n"
    "        ldaa #0x40\n"
    "        staa 0x23,x\n"
    "        clr 0x22,x\n"
    "        rti\n";

TEST(BoardTimer, OutputCompareInterruptIsExactToTheCycle) {
  int latency = -1;
  for (uint16_t offset : {40, 41, 42, 43, 300, 12345}) {
    BoardRig rig;
    rig.load(kCompareMain, 0xA000);
    rig.load(kCompareHandler, 0xA100);
    rig.vector(0xFFE6, 0xA100);
    poke(*rig.b, 0x0080, offset >> 8);
    poke(*rig.b, 0x0081, offset & 0xFF);
    uint8_t pa6 = portAPins(*rig.b) & 0x40;
    ASSERT_TRUE(rig.call(0xA000));
    uint16_t toc2 = rig.word(0x1018);
    int seen = static_cast<uint16_t>(rig.word(0x0082) - toc2);
    if (latency < 0) latency = seen;
    // The same distance from the compare to the handler's TCNT read,
    // whatever the offset: the interrupt comes at the compare's cycle.
    EXPECT_EQ(seen, latency) << offset;
    EXPECT_NE(portAPins(*rig.b) & 0x40, pa6) << offset;
  }
  EXPECT_GE(latency, 0);
  EXPECT_LE(latency, 8);
}

TEST(BoardTimer, PrescalerOnlyInTheFirst64Cycles) {
  BoardRig rig;
  poke(*rig.b, 0x1024, 0x03);  // at cycle 0: divide by 16
  uint64_t t0 = rig.b->cpu.cycles;
  rig.idle(1600);
  uint64_t t1 = rig.b->cpu.cycles;
  EXPECT_EQ(rig.word(0x100E), (t1 - t0) / 16);
  poke(*rig.b, 0x1024, 0x00);  // too late: stays at 16
  EXPECT_EQ(peek(*rig.b, 0x1024) & 3, 3);
}

TEST(BoardTimer, RealTimeInterruptAtEachRate) {
  for (int rtr = 0; rtr < 4; ++rtr) {
    BoardRig rig;
    // Counts three RTIs at $0090, then returns.
    rig.load(
        "        ldx #0x1000\n"
        "        clr 0x0090\n"
        "        ldaa #0x40\n"
        "        staa 0x25,x\n"
        "        staa 0x24,x\n"  // RTII
        "        cli\n"
        "w:      ldaa 0x0090\n"
        "        cmpa #3\n"
        "        bne w\n"
        "        sei\n"
        "        rts\n"
        "h:      inc 0x0090\n"
        "        ldaa #0x40\n"
        "        staa 0x25,x\n"
        "        rti\n",
        0xA000);
    rig.vector(0xFFF0, rig.labels["h"]);
    poke(*rig.b, 0x1026, rtr);
    uint64_t start = rig.b->cpu.cycles;
    ASSERT_TRUE(rig.call(0xA000));
    uint64_t period = 8192ull << rtr;
    uint64_t took = rig.b->exitCycle - start;
    EXPECT_GE(took, 3 * period) << rtr;
    EXPECT_LT(took, 3 * period + 60) << rtr;
  }
}

TEST(BoardTimer, CopResetsUnlessServiced) {
  struct Case {
    bool copOn, service;
    uint8_t cr;  // OPTION CR1:CR0: 2^15 x 4^cr E cycles
    uint64_t resets;
  } cases[] = {{true, false, 0, 1},
               {true, false, 1, 1},
               {true, true, 0, 0},
               {false, false, 0, 0}};
  for (const Case& c : cases) {
    BoardRig rig;
    rig.b->configEeprom =
        c.copOn ? Config::kDelivered & ~Config::NOCOP : Config::kDelivered;
    resetBoard(*rig.b);
    poke(*rig.b, 0x1039, (peek(*rig.b, 0x1039) & ~3) | c.cr);  // in time
    uint64_t before = rig.b->resets;
    rig.load(c.service ? "l: ldaa #0x55\n staa 0x103a\n ldaa #0xaa\n"
                         " staa 0x103a\n bra l\n"
                       : "l: bra l\n",
             0xA000);
    rig.load("ldaa #0xaa\n staa 0x0095\nl: bra l\n", 0xA200);
    rig.vector(0xFFFA, 0xA200);
    rig.b->cpu.pc = 0xA000;
    uint64_t period = 32768ull << (2 * c.cr);
    uint64_t start = rig.b->cpu.cycles;
    runBoard(*rig.b, start + period - 100);
    EXPECT_EQ(rig.b->resets - before, 0u) << int(c.cr);
    runBoard(*rig.b, start + period + 1000);
    EXPECT_EQ(rig.b->resets - before, c.resets) << c.copOn << c.service;
    EXPECT_EQ(peek(*rig.b, 0x0095) == 0xAA, c.resets == 1);
  }
}

TEST(BoardTimer, PriorityOfPendingSourcesAndHprioPsel) {
  // RTI and TOF pending together; each handler appends its number at
  // ($00B0) and clears its flag.
  const char* main =
      "        ldx #0x1000\n"
      "        ldd #0x00a0\n"
      "        std 0x00b0\n"
      "        ldaa #0xc0\n"
      "        staa 0x24,x\n"  // TOI, RTII
      "w:      ldaa 0x25,x\n"  // until both flags are up
      "        anda #0xc0\n"
      "        cmpa #0xc0\n"
      "        bne w\n"
      "        cli\n"
      "        nop\n"
      "        nop\n"
      "        sei\n"
      "        rts\n"
      "rtih:   ldaa #1\n"
      "        ldab #0x40\n"
      "        bra log\n"
      "tofh:   ldaa #2\n"
      "        ldab #0x80\n"
      "log:    ldy 0x00b0\n"
      "        staa 0,y\n"
      "        iny\n"
      "        sty 0x00b0\n"
      "        stab 0x25,x\n"
      "        rti\n";
  for (uint8_t psel : {5, 0}) {  // default (IRQ on top), then TOF on top
    BoardRig rig;
    rig.load(main, 0xA000);
    rig.vector(0xFFF0, rig.labels["rtih"]);
    rig.vector(0xFFDE, rig.labels["tofh"]);
    poke(*rig.b, 0x103C, (peek(*rig.b, 0x103C) & 0xF0) | psel);
    ASSERT_TRUE(rig.call(0xA000, 200000));
    uint8_t first = psel == 0 ? 2 : 1;
    EXPECT_EQ(peek(*rig.b, 0x00A0), first) << int(psel);
    EXPECT_EQ(peek(*rig.b, 0x00A1), 3 - first) << int(psel);
  }
}

TEST(BoardTimer, InputCaptureAndPulseAccumulator) {
  BoardRig rig;
  poke(*rig.b, 0x1021, 0x10);  // IC1 (PA2) on rising edges
  poke(*rig.b, 0x1026, 0x40);  // PAEN, event mode, falling edges of PA7
  rig.idle(1000);
  uint16_t now = rig.word(0x100E);
  drivePortA(*rig.b, 0x84);  // PA2 rises, PA7 rises
  EXPECT_EQ(rig.word(0x1010), now);
  EXPECT_EQ(peek(*rig.b, 0x1023) & 0x04, 0x04);
  EXPECT_EQ(peek(*rig.b, 0x1027), 0);
  for (int i = 0; i < 3; ++i) {
    drivePortA(*rig.b, 0x04);
    drivePortA(*rig.b, 0x84);
  }
  EXPECT_EQ(peek(*rig.b, 0x1027), 3);
  EXPECT_EQ(peek(*rig.b, 0x1025) & 0x10, 0x10);  // PAIF
}

}  // namespace

namespace {

TEST(BoardInterrupts, IrqLevelAndEdgeAndXirq) {
  // Each handler counts at $0090 (IRQ) or $0091 (XIRQ).
  const char* handlers =
      "irqh:   inc 0x0090\n"
      "        rti\n"
      "xirqh:  inc 0x0091\n"
      "        rti\n";
  BoardRig rig;
  rig.load(handlers, 0xA100);
  rig.vector(0xFFF2, rig.labels["irqh"]);
  rig.vector(0xFFF4, rig.labels["xirqh"]);
  rig.load("l: bra l\n", 0xA000);
  Board& b = *rig.b;
  b.cpu.pc = 0xA000;
  b.cpu.ccr = 0x00;    // I and X clear
  setIrqPin(b, true);  // held low: taken again and again
  runBoard(b, b.cpu.cycles + 1000);
  EXPECT_GT(peek(b, 0x0090), 10);
  setIrqPin(b, false);
  runBoard(b, b.cpu.cycles + 100);  // a handler under way ends
  poke(b, 0x0090, 0);
  runBoard(b, b.cpu.cycles + 1000);
  EXPECT_EQ(peek(b, 0x0090), 0);
  setXirqPin(b, true);
  runBoard(b, b.cpu.cycles + 100);
  setXirqPin(b, false);
  EXPECT_GE(peek(b, 0x0091), 1);
}

TEST(BoardInterrupts, EdgeSensitiveIrqIsTakenOncePerEdge) {
  BoardRig rig;
  rig.load("irqh: inc 0x0090\n rti\n", 0xA100);
  rig.vector(0xFFF2, 0xA100);
  rig.load("l: bra l\n", 0xA000);
  Board& b = *rig.b;
  poke(b, 0x1039, peek(b, 0x1039) | 0x20);  // IRQE in the first 64 cycles
  b.cpu.pc = 0xA000;
  b.cpu.ccr = Ccr::X;
  setIrqPin(b, true);
  runBoard(b, b.cpu.cycles + 2000);
  EXPECT_EQ(peek(b, 0x0090), 1);
  setIrqPin(b, false);
  setIrqPin(b, true);
  runBoard(b, b.cpu.cycles + 2000);
  EXPECT_EQ(peek(b, 0x0090), 2);
}

}  // namespace

namespace {

TEST(BoardTimer, Oc1DrivesItsPinsAndCforcForcesWithoutFlag) {
  BoardRig rig;
  Board& b = *rig.b;
  poke(b, 0x100C, 0x48);  // OC1M: PA6 and PA3
  poke(b, 0x100D, 0x40);  // OC1D: PA6 high, PA3 low
  poke(b, 0x1000, 0x08);  // PA3 high by the port latch
  uint16_t at = static_cast<uint16_t>(rig.word(0x100E) + 100);
  poke(b, 0x1016, at >> 8);
  poke(b, 0x1017, at & 0xFF);
  EXPECT_EQ(portAPins(b) & 0x48, 0x08);
  rig.idle(90);
  EXPECT_EQ(portAPins(b) & 0x48, 0x08);
  rig.idle(20);
  EXPECT_EQ(portAPins(b) & 0x48, 0x40);
  EXPECT_EQ(peek(b, 0x1023) & 0x80, 0x80);  // OC1F
  poke(b, 0x1023, 0x80);
  poke(b, 0x100D, 0x08);
  poke(b, 0x100B, 0x80);  // CFORC FOC1
  EXPECT_EQ(portAPins(b) & 0x48, 0x08);
  EXPECT_EQ(peek(b, 0x1023) & 0x80, 0x00);
}

}  // namespace
