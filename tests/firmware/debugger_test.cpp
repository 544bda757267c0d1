// The runtime system's debugger as the host sees it, byte by byte: trace
// steps, breakpoints, illegal opcodes and interrupts without a handler.
#include "firmware/firmware_rig.h"
#include "link/board_session.h"

namespace {

TEST(Debugger, BreakpointStopsAtTheBkptAndContinuesBehindIt) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        LDAA #$12\n"
                "        LDAB #$34\n"
                "        BKPT #7\n"
                "        LDAA #'K'\n"
                "        PSHA\n"
                "        JSR $8021\n"
                "        RTS\n"));
  EXPECT_EQ(rig.get(), 0x06);
  EXPECT_EQ(rig.get(), 0x07);
  Regs r = readRegs(rig);
  EXPECT_EQ(r.pc, 0xA004);
  EXPECT_EQ(r.d, 0x1234);
  EXPECT_EQ(r.s, 0x03FD);  // the return address of the start lies above
  // The board's pointer follows the PC: the bytes of the BKPT come next.
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), 0x02);
  EXPECT_EQ(rig.get(), 0x4B);
  EXPECT_EQ(rig.get(), 0x07);
  // K: the address behind the BKPT, then continue.
  sendSetAddress(serialLink(rig.wb), 0xA006);
  sendByte(serialLink(rig.wb), 0x09);
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "K");
  EXPECT_EQ(request, 0x00);
}

TEST(Debugger, ANewStartDropsTheStackOfAStoppedProgram) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        PSHX\n"
                "        PSHX\n"
                "        BKPT #1\n"
                "        RTS\n"));
  EXPECT_EQ(rig.get(), 0x06);
  EXPECT_EQ(rig.get(), 0x01);
  EXPECT_EQ(readRegs(rig).s, 0x03F9);
  rig.run(assembled(kHalloSource));
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "HALLO\r\n");
  EXPECT_EQ(request, 0x00);
  EXPECT_EQ(readRegs(rig).s, 0x03FF);
}

TEST(Debugger, IllegalOpcodeIsReportedWithTheRegistersThenReady) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        LDX #$5678\n"
                "        DB $41\n"
                "        RTS\n"));
  EXPECT_EQ(rig.get(), 0x04);
  Regs r = readRegs(rig);
  EXPECT_EQ(r.pc, 0xA003);
  EXPECT_EQ(r.x, 0x5678);
  EXPECT_EQ(rig.get(), 0x00);
  // The interpreter answers commands now.
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), 0x01);
  EXPECT_EQ(rig.get(), 0x41);
}

struct InterruptCase {
  const char* name;
  const char* program;
  uint8_t number;
};

class UnhandledInterrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(UnhandledInterrupt, IsReportedWithItsNumber) {
  FirmwareRig rig;
  rig.boot();
  rig.run(assembled(std::string("        ORG $A000\n") + GetParam().program));
  EXPECT_EQ(rig.get(), 0x05);
  EXPECT_EQ(rig.get(), GetParam().number);
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_TRUE(rig.quiet(20));
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, UnhandledInterrupt,
    ::testing::Values(InterruptCase{"SWI", "        SWI\n", 13},
                      InterruptCase{"TimerOverflow",
                                    "        LDAA #$80\n"
                                    "        STAA $1025\n"  // TFLG2: TOF clear
                                    "        STAA $1024\n"  // TMSK2: TOI
                                    "        CLI\n"
                                    "LOOP    BRA LOOP\n",
                                    4},
                      InterruptCase{"Toc2",
                                    "        LDD $100E\n"
                                    "        ADDD #100\n"
                                    "        STD $1018\n"
                                    "        LDAA #$40\n"
                                    "        STAA $1023\n"
                                    "        STAA $1022\n"  // OC2I
                                    "        CLI\n"
                                    "LOOP    BRA LOOP\n",
                                    6},
                      InterruptCase{"Rti",
                                    "        LDAA #$40\n"
                                    "        STAA $1025\n"
                                    "        STAA $1024\n"  // RTII
                                    "        CLI\n"
                                    "LOOP    BRA LOOP\n",
                                    11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Debugger, TraceStepsOneInstructionAtATime) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        TRON\n"
                "        LDAA #5\n"
                "        INCA\n"
                "        LDX #$1234\n"
                "        NOP\n"
                "        TROFF\n"
                "        LDAA #'E'\n"
                "        PSHA\n"
                "        JSR $8021\n"
                "        RTS\n"));
  // Each step shows the instruction about to run.
  struct Step {
    uint16_t pc;
    uint8_t a;
    uint16_t x;
  };
  const Step steps[] = {{0xA001, 0, 0},
                        {0xA003, 5, 0},
                        {0xA004, 6, 0},
                        {0xA007, 6, 0x1234},
                        {0xA008, 6, 0x1234}};
  for (const Step& s : steps) {
    ASSERT_EQ(rig.get(), 0x03) << std::hex << s.pc;
    Regs r = readRegs(rig);
    EXPECT_EQ(r.pc, s.pc);
    if (s.pc > 0xA001) {
      EXPECT_EQ(r.d >> 8, s.a);
    }
    EXPECT_EQ(r.x, s.x);
    sendByte(serialLink(rig.wb), 0xFF);
  }
  // TROFF ends the trace; the program runs on to its end.
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "E");
  EXPECT_EQ(request, 0x00);
}

// With SETCLOCK's clock running, its interrupt is pending at nearly every
// step (the exchange between two steps takes longer than its 10 ms); its
// handler runs first and the step still ends after the instruction. A
// branch to itself is reported at every step.
TEST(Debugger, TraceGoesOnWhileAnInterruptOfTheProgramComesFirst) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        LDX #T\n"
                "        PSHX\n"
                "        JSR $80D8\n"  // entry 72: SETCLOCK(T)
                "        TRON\n"
                "        LDAA #1\n"
                "        INCA\n"
                "L       BRA L\n"
                "T       DW 0,0,0,0\n"));
  struct Step {
    uint16_t pc;
    uint8_t a;
  };
  const Step steps[] = {
      {0xA008, 0x10}, {0xA00A, 1}, {0xA00B, 2}, {0xA00B, 2}, {0xA00B, 2}};
  for (const Step& s : steps) {
    ASSERT_EQ(rig.get(), 0x03) << std::hex << s.pc;
    Regs r = readRegs(rig);
    EXPECT_EQ(r.pc, s.pc);
    if (s.pc > 0xA008) {
      EXPECT_EQ(r.d >> 8, s.a);
    }
    sendByte(serialLink(rig.wb), 0xFF);
  }
  ASSERT_EQ(rig.get(), 0x03);
  sendByte(serialLink(rig.wb), 0xFD);
  EXPECT_EQ(rig.get(), 0x00);
}

TEST(Debugger, TraceStepsOverRuntimeEntriesAndStopsOnCtrlX) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        TRON\n"
                "        LDAA #'A'\n"
                "        PSHA\n"
                "        JSR $8021\n"
                "        NOP\n"
                "        NOP\n"
                "        RTS\n"));
  const uint16_t pcs[] = {0xA001, 0xA003, 0xA004};
  for (uint16_t pc : pcs) {
    ASSERT_EQ(rig.get(), 0x03);
    EXPECT_EQ(readRegs(rig).pc, pc);
    sendByte(serialLink(rig.wb), 0xFF);
  }
  // The character of entry 11 comes while the trace runs through it.
  EXPECT_EQ(rig.get(), 'A');
  sendByte(serialLink(rig.wb), 'A');
  ASSERT_EQ(rig.get(), 0x03);
  EXPECT_EQ(readRegs(rig).pc, 0xA007);
  // Ctrl-X: the program stays stopped, the interpreter answers $00.
  sendByte(serialLink(rig.wb), 0xFD);
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_EQ(readRegs(rig).pc, 0xA007);
  // G at the PC continues it (still traced); Esc at the next step lets it
  // run on without the trace.
  sendSetAddress(serialLink(rig.wb), 0xA007);
  sendByte(serialLink(rig.wb), 0x06);
  ASSERT_EQ(rig.get(), 0x03);
  EXPECT_EQ(readRegs(rig).pc, 0xA008);
  sendByte(serialLink(rig.wb), 0xFE);
  EXPECT_EQ(rig.get(), 0x00);
}

// An entry whose routine lies in the runtime system's top page ($FE00 on:
// LN, entry 45) is run through unreported as well.
TEST(Debugger, TraceStepsOverAnEntryInTheTopPage) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        TRON\n"
                "        LDX #$0002\n"  // the real 2: $40 $00 $00 $02
                "        PSHX\n"
                "        LDX #$4000\n"
                "        PSHX\n"
                "        JSR " +
                entry(45) +
                "\n"
                "        NOP\n"
                "        PULX\n"
                "        PULX\n"
                "        RTS\n"));
  for (uint16_t pc : {0xA001, 0xA004, 0xA005, 0xA008, 0xA009, 0xA00C}) {
    ASSERT_EQ(rig.get(), 0x03);
    EXPECT_EQ(readRegs(rig).pc, pc);
    sendByte(serialLink(rig.wb), 0xFF);
  }
  ASSERT_EQ(rig.get(), 0x03);
  Regs r = readRegs(rig);
  EXPECT_EQ(r.pc, 0xA00D);
  // LN 2 on the stack
  sendSetAddress(serialLink(rig.wb), static_cast<uint16_t>(r.s + 1));
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), 0x04);
  EXPECT_EQ(rig.getWord(), 0x58B9);
  EXPECT_EQ(rig.getWord(), 0x0C00);
  sendByte(serialLink(rig.wb), 0xFE);
  EXPECT_EQ(rig.get(), 0x00);
}

}  // namespace
