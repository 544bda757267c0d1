// The six operations over the simulated board in this process (PORT=SIM):
// the boot ROM takes a program at 1200 baud and echoes it, the program
// runs and talks at 9600 baud.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "link/board_session.h"
#include "link/serial_boot_program.h"
#include "link/sim_port.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

namespace {

struct SimRig {
  ScratchDir scratch{"wb_board_", ScratchDir::ShortName{}};
  Workbench wb;
  std::string dir = scratch.path.string() + "/";
  SimRig() {
    wb.batch = true;  // not paced: the board runs as fast as it can
    wb.settings.port = "SIM";
    SerialLink& l = serialLink(wb);
    l.boardSetup.romPath = std::string(WB_BUILD_DIR) + "/BOOTROM.DCD";
    l.boardSetup.statePath = dir + "BOARDSIM.DAT";
  }
  // Lets the loader start and discards the break it sends after reset.
  void settle() {
    pauseMs(serialLink(wb), 20);
    uint8_t stale;
    while (byteWaiting(serialLink(wb)) &&
           receiveByte(serialLink(wb), wb.console, stale, 1)) {
    }
  }
  Board& board() { return *simulatedBoard(serialLink(wb)); }
};

// Sends the sync byte and the program, collecting the echoes as they
// come (the host reads only what is waiting after each byte).
std::vector<uint8_t> boot(Workbench& wb, const std::vector<uint8_t>& prog) {
  EXPECT_TRUE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages));
  pauseMs(serialLink(wb), 18);  // the settling pause of the start-up (DELAY)
  uint8_t stale;                // the break the loader sends after reset
  while (byteWaiting(serialLink(wb)) &&
         receiveByte(serialLink(wb), wb.console, stale, 1)) {
  }
  sendByte(serialLink(wb), 0xFF);
  std::vector<uint8_t> echo;
  for (uint8_t v : prog) {
    sendByte(serialLink(wb), v);
    uint8_t e;
    while (byteWaiting(serialLink(wb)) &&
           receiveByte(serialLink(wb), wb.console, e))
      echo.push_back(e);
  }
  uint8_t e;
  while (echo.size() < prog.size() &&
         receiveByte(serialLink(wb), wb.console, e, 100))
    echo.push_back(e);
  return echo;
}

TEST(SerialSim, BootRomEchoesTheProgramAndRunsIt) {
  SimRig rig;
  std::vector<uint8_t> prog = bootProgram();
  std::vector<uint8_t> echo = boot(rig.wb, prog);
  EXPECT_EQ(echo, prog);
  // 257 characters of 10 bits at 1200 baud take 2.14 s of board time.
  double seconds = rig.board().cpu.cycles / 2e6 - 0.018;
  EXPECT_GT(seconds, 2.1);
  EXPECT_LT(seconds, 2.4);
  // The loader waits four character times, then the program starts.
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kWorkingSpeed,
                       rig.wb.messages));
  uint8_t a = 0, b = 0;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, a, 1000));
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, b, 1000));
  EXPECT_EQ(a, 'O');
  EXPECT_EQ(b, 'K');
  sendWord(serialLink(rig.wb), 0x1234);
  uint16_t w = 0;
  ASSERT_TRUE(receiveWord(serialLink(rig.wb), rig.wb.console, w));
  EXPECT_EQ(w, 0x1335);
  // The program occupies RAM from $0000, as sent.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(rig.board().ram[i], prog[i]);
}

TEST(SerialSim, TheLoaderSendsABreakAfterReset) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  uint8_t v = 1;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 100));
  EXPECT_EQ(v, 0x00);
  EXPECT_TRUE(serialLink(rig.wb).sim->uart.breakSeen);
  EXPECT_FALSE(receiveByte(serialLink(rig.wb), rig.wb.console, v,
                           100));  // one break, however long
}

TEST(SerialSim, ZeroStartsTheProgramInTheInternalEeprom) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  // A program in the internal EEPROM that says "E" at 1200 baud.
  std::vector<uint8_t> prog = gnu_as::assemble(
      "        ldx #0x1000\n"
      "w:      brclr 0x2e,x,#0x80,w\n"
      "        ldaa #0x45\n"
      "        staa 0x2f,x\n"
      "s:      bra s\n",
      0xB600);
  for (size_t i = 0; i < prog.size(); ++i)
    storeDirect(rig.board(), 0xB600 + i, prog[i]);
  rig.settle();
  sendByte(serialLink(rig.wb), 0x00);
  uint8_t v = 0;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 500));
  EXPECT_EQ(v, 'E');
}

TEST(SerialSim, TheSyncByteAloneStartsWhatRamHolds) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  std::vector<uint8_t> prog = gnu_as::assemble(
      "        ldx #0x1000\n"
      "w:      brclr 0x2e,x,#0x80,w\n"
      "        ldaa #0x52\n"
      "        staa 0x2f,x\n"
      "s:      bra s\n",
      0x0000);
  for (size_t i = 0; i < prog.size(); ++i) storeDirect(rig.board(), i, prog[i]);
  rig.settle();
  sendByte(serialLink(rig.wb), 0xFF);
  uint8_t v = 0;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, v,
                          200));  // after four character times
  EXPECT_EQ(v, 'R');
}

TEST(SerialSim, ReceiveEndsAtItsLimitAndOnEsc) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kWorkingSpeed,
                       rig.wb.messages));
  rig.settle();
  uint64_t before = rig.board().cpu.cycles;
  uint8_t v = 1;
  EXPECT_FALSE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 250));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(serialLink(rig.wb).escaped);
  EXPECT_EQ(receiveFailure(serialLink(rig.wb)), "Board antwortet nicht");
  EXPECT_NEAR((rig.board().cpu.cycles - before) / 2e6, 0.25, 0.001);
  pushKeys(rig.wb.console, "\x1b");
  EXPECT_FALSE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 60000));
  EXPECT_TRUE(serialLink(rig.wb).escaped);
  EXPECT_EQ(receiveFailure(serialLink(rig.wb)), "Abbruch mit Esc");
  EXPECT_TRUE(rig.wb.console.keys.empty());
}

TEST(SerialSim, ThePauseLetsTheBoardsTimePass) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  uint64_t before = rig.board().cpu.cycles;
  pauseMs(serialLink(rig.wb), 36);
  // To the end of the instruction under way at the pause's end.
  EXPECT_GE(rig.board().cpu.cycles - before, 72000u);
  EXPECT_LT(rig.board().cpu.cycles - before, 72000u + 41);
}

TEST(SerialSim, TheBoardRunsOnAcrossOpensAndResetsOnRequest) {
  SimRig rig;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  Board* first = simulatedBoard(serialLink(rig.wb));
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kWorkingSpeed,
                       rig.wb.messages));
  EXPECT_EQ(simulatedBoard(serialLink(rig.wb)), first);
  EXPECT_TRUE(portIsSimulated(serialLink(rig.wb)));
  uint64_t resets = first->resets;
  resetSimulatedBoard(serialLink(rig.wb));
  EXPECT_EQ(first->resets, resets + 1);
  // Another crystal is another board.
  rig.wb.settings.speed = 4000000;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  EXPECT_EQ(serialLink(rig.wb).divisor, 192u);
  EXPECT_EQ(eClockHz(rig.board()), 1e6);
}

TEST(SerialSim, TheJumperStartsTheProgramInTheEeprom) {
  SimRig rig;
  rig.wb.settings.jumper = "NORMAL";
  rig.wb.settings.memory = "EEPR256";
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kWorkingSpeed,
                       rig.wb.messages));
  EXPECT_FALSE(inSpecialMode(rig.board()));
  // A program burnt into the 28C256 says "J" at 9600 baud after a reset.
  std::vector<uint8_t> prog = gnu_as::assemble(
      "        lds #0x03ff\n"
      "        ldx #0x1000\n"
      "        ldaa #0x30\n"
      "        staa 0x2b,x\n"
      "        ldaa #0x08\n"
      "        staa 0x2d,x\n"
      "w:      brclr 0x2e,x,#0x80,w\n"
      "        ldaa #0x4a\n"
      "        staa 0x2f,x\n"
      "s:      bra s\n",
      0x8000);
  for (size_t i = 0; i < prog.size(); ++i)
    storeDirect(rig.board(), 0x8000 + i, prog[i]);
  storeDirect(rig.board(), 0xFFFE, 0x80);
  storeDirect(rig.board(), 0xFFFF, 0x00);
  resetSimulatedBoard(serialLink(rig.wb));
  uint8_t v = 0;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 500));
  EXPECT_EQ(v, 'J');
}

TEST(SerialPort, DivisorsDevicesAndRefusals) {
  EXPECT_EQ(portDivisor(kSlowSpeed, 8000000), 96u);
  EXPECT_EQ(portDivisor(kWorkingSpeed, 8000000), 12u);
  EXPECT_EQ(portDivisor(kSlowSpeed, 4000000), 192u);
  EXPECT_EQ(portDivisor(kWorkingSpeed, 4000000), 24u);
  EXPECT_EQ(portDivisor(kWorkingSpeed, 0), 0u);
  EXPECT_EQ(portDivisor(kWorkingSpeed, 200000000), 0u);
  EXPECT_EQ(portDevice(1, ""), "/dev/ttyS0");
  EXPECT_EQ(portDevice(4, ""), "/dev/ttyS3");
  EXPECT_EQ(portDevice(5, ""), "/dev/ttyUSB0");
  EXPECT_EQ(portDevice(7, ""), "/dev/ttyUSB2");
  EXPECT_EQ(portDevice(0, "/dev/ttyACM0"), "/dev/ttyACM0");
  EXPECT_EQ(portDevice(0, ""), "");
  EXPECT_EQ(portDevice(1, "sim"), "SIM");

  Workbench wb;
  wb.batch = true;
  wb.settings.com = 0;
  EXPECT_FALSE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages));
  EXPECT_EQ(wb.messages.line[4],
            "COM=0: keine serielle Schnittstelle gew\x84hlt (PORT fehlt)");
  wb.settings.port = "/nonexistent/tty";
  EXPECT_FALSE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages));
  EXPECT_EQ(wb.messages.line[4],
            "Schnittstelle /nonexistent/tty kann nicht ge\x94"
            "ffnet werden");
  // Nothing open: the operations do not hang.
  uint8_t v;
  EXPECT_FALSE(byteWaiting(serialLink(wb)));
  EXPECT_FALSE(receiveByte(serialLink(wb), wb.console, v, 10));
  sendByte(serialLink(wb), 1);
  wb.settings.port = "SIM";
  serialLink(wb).boardSetup.romPath = "/nonexistent/BOOTROM.DCD";
  EXPECT_FALSE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages));
  EXPECT_EQ(wb.messages.line[4],
            "Boot-ROM /nonexistent/BOOTROM.DCD des simulierten Boards fehlt");
}

}  // namespace

namespace {

// In interactive use only the user's program is paced: the start-up,
// loads and Monitor exchanges run as fast as the board can be computed.
TEST(SerialSim, InteractiveUsePacesOnlyTheUsersProgram) {
  SimRig rig;
  rig.wb.batch = false;
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  for (bool program : {false, true}) {
    SCOPED_TRACE(program ? "program runs" : "no program");
    setProgramRuns(serialLink(rig.wb), program);
    auto t0 = std::chrono::steady_clock::now();
    uint64_t c0 = rig.board().cpu.cycles;
    pauseMs(serialLink(rig.wb), 50);
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_GE(rig.board().cpu.cycles - c0, 100000u);
    if (program) {
      EXPECT_GE(wall, 0.045);
    }
    // Time spent elsewhere is caught up at the next operation while the
    // program runs, and only then.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint64_t c1 = rig.board().cpu.cycles;
    byteWaiting(serialLink(rig.wb));
    uint64_t passed = rig.board().cpu.cycles - c1;
    if (program) {
      EXPECT_GE(passed, 60000u);
    } else {
      EXPECT_LT(passed, 10000u);
    }
  }
}

}  // namespace
