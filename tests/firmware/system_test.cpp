// The boot block and the runtime system on the simulated board: start-up
// from reset, the "already running" answer, programs that print through
// the runtime entries, their end, and entries without a routine.
#include <fstream>
#include <regex>
#include <sstream>

#include "firmware/firmware_rig.h"
#include "image/debug_info.h"
#include "image/runtime_top.h"
#include "link/board_session.h"
#include "shell/settings.h"

namespace {

// Programs start at CODE, $A000 unless set otherwise: the runtime system,
// from $8000, has to end below it, or a program overwrites its last part.
TEST(System, RuntimeSystemEndsBelowCode) {
  std::ifstream f(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD",
                  std::ios::binary);
  char head[4] = {};
  ASSERT_TRUE(f.read(head, sizeof head));
  auto byte = [&](int i) { return static_cast<uint8_t>(head[i]); };
  unsigned start = byte(0) | byte(1) << 8, count = byte(2) | byte(3) << 8;
  EXPECT_EQ(start, 0x8000u);
  EXPECT_LE(start + count, Settings{}.code)
      << "SYS6811L ends at $" << std::hex << start + count - 1;
}

// The runtime system's top page lies below the start address of the
// program burnt last ($FFBE) and the vectors.
TEST(System, RuntimeTopPageEndsBelowTheBurntProgramsStart) {
  CodeImage top;
  ScreenGrid screen;
  ASSERT_TRUE(
      readCodeFile(top, std::string(WB_BUILD_DIR) + "/SYS6811H.DCD", screen));
  EXPECT_EQ(top.start, kRuntimeTopFirst);
  EXPECT_TRUE(fitsRuntimeTop(top))
      << "SYS6811H ends at $" << std::hex << top.start + top.count - 1;
}

// SYS6811L reaches the top page through its slots (rt_top.asm): slot k at
// $FE00 + 3k is a JMP to the routine of the slot's name in the top page.
TEST(System, EverySlotOfTheTopPageJumpsToItsRoutine) {
  std::ifstream f(std::string(WB_SOURCE_DIR) + "/firmware/rt_top.asm");
  std::stringstream text;
  text << f.rdbuf();
  const std::regex slotLine(R"(^([A-Z0-9]+) +EQU +\$([0-9A-F]{4}))");
  const std::string build = std::string(WB_BUILD_DIR) + "/";
  std::optional<DebugInfo> topNames =
      readDebugInfo(build + "firmware/sys6811h.DCD");
  std::optional<DebugInfo> lowNames =
      readDebugInfo(build + "firmware/sys6811l.DCD");
  ASSERT_TRUE(topNames && lowNames);
  CodeImage top;
  ScreenGrid screen;
  ASSERT_TRUE(readCodeFile(top, build + "SYS6811H.DCD", screen));
  int slots = 0;
  for (std::string line; std::getline(text, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, slotLine)) continue;
    const std::string name = m[1];
    const int at = std::stoi(m[2], nullptr, 16);
    EXPECT_EQ(at, kRuntimeTopFirst + 3 * slots) << name;
    EXPECT_EQ(addressOfName(*lowNames, name), at) << name;
    std::optional<uint16_t> routine = addressOfName(*topNames, name);
    ASSERT_TRUE(routine) << name << " is not in the top page";
    const uint32_t i = static_cast<uint32_t>(at - top.start);
    EXPECT_EQ(byteAt(top, i), 0x7E) << name;
    EXPECT_EQ(byteAt(top, i + 1) << 8 | byteAt(top, i + 2), *routine) << name;
    ++slots;
  }
  EXPECT_GT(slots, 0);
}

TEST(System, StartsFromResetWritesTheVectorsAndRunsAProgram) {
  FirmwareRig rig;
  rig.boot();
  Board& b = rig.board();
  // Every vector points into the runtime system.
  for (uint16_t v = 0xFFC0; v != 0; v += 2) {
    uint16_t target = peek(b, v) << 8 | peek(b, v + 1);
    EXPECT_GE(target, 0x8000) << std::hex << v;
    EXPECT_LT(target, 0xA000) << std::hex << v;
  }
  rig.run(assembled(kHalloSource));
  // Each character waits for its echo before the next one comes.
  EXPECT_EQ(rig.get(), 'H');
  EXPECT_TRUE(rig.quiet(50));
  sendByte(serialLink(rig.wb), 'H');
  uint8_t request = 0xEE;
  std::string rest = rig.serveText(request);
  EXPECT_EQ(rest, "ALLO\r\n");
  EXPECT_EQ(request, 0x00);  // the program has returned
  // The user stack is back where the program started.
  Regs r = readRegs(rig);
  EXPECT_EQ(r.s, 0x03FF);
}

// The cold start writes every vector with its handler (the table holds
// each one as a byte's distance from the traps, so a handler moved out of
// that byte's reach would go wrong silently).
TEST(System, EveryVectorPointsToItsHandler) {
  FirmwareRig rig;
  rig.boot();
  std::optional<DebugInfo> names =
      readDebugInfo(std::string(WB_BUILD_DIR) + "/firmware/sys6811l.DCD");
  ASSERT_TRUE(names);
  std::vector<std::string> handlers(11, "SI17");  // $FFC0-$FFD4: reserved
  for (const char* h :
       {"SI00", "SI01", "SI02", "SI03",  "SI04",    "SOC5",    "SI14",
        "SI05", "SI06", "SI07", "SI08",  "SI09",    "SI10",    "SI11",
        "SI12", "SI16", "SI13", "STRAP", "SRESETJ", "SRESETJ", "SRESETJ"})
    handlers.push_back(h);
  ASSERT_EQ(handlers.size(), 32u);
  Board& b = rig.board();
  for (size_t i = 0; i < handlers.size(); ++i) {
    const uint16_t v = static_cast<uint16_t>(0xFFC0 + 2 * i);
    EXPECT_EQ(peek(b, v) << 8 | peek(b, v + 1),
              addressOfName(*names, handlers[i]).value_or(0))
        << std::hex << v << " " << handlers[i];
  }
  const uint16_t jmp = addressOfName(*names, "SRESETJ").value_or(0);
  EXPECT_EQ(peek(b, jmp), 0x7E);
  EXPECT_EQ(peek(b, jmp + 1) << 8 | peek(b, jmp + 2),
            addressOfName(*names, "SRESET").value_or(0));
}

TEST(System, ASecondStartUpFindsTheSystemRunning) {
  FirmwareRig rig;
  rig.boot();
  uint64_t before = rig.board().cpu.cycles;
  uint64_t resets = rig.board().resets;
  // No boot block goes out (256 bytes at 1200 baud would take 2.1 s).
  rig.boot();
  double seconds = (rig.board().cpu.cycles - before) / 2e6;
  EXPECT_LT(seconds, 0.5);
  EXPECT_EQ(rig.board().resets, resets);
  rig.run(assembled(kHalloSource));
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "HALLO\r\n");
  EXPECT_EQ(request, 0x00);
}

TEST(System, EopEndsTheProgramWithItsStackAsAtTheStart) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        LDX #$1234\n"
                "        PSHX\n"
                "        PSHX\n"
                "        EOP\n"
                "        LDAA #'X'\n"
                "        PSHA\n"
                "        JSR $8021\n"
                "        RTS\n"));
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_EQ(readRegs(rig).s, 0x03FF);
}

TEST(System, AnEntryWithoutRoutineIsNamedAndEndsTheProgram) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        JSR " +
                entry(90) +
                "\n"
                "        LDAA #'X'\n"
                "        PSHA\n"
                "        JSR $8021\n"
                "        RTS\n"));
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request),
            "Laufzeitroutine 90 nicht implementiert\r\n");
  EXPECT_EQ(request, 0x00);
  EXPECT_EQ(readRegs(rig).s, 0x03FF);
}

TEST(System, RunsFromTheEepromOfAnEepromBoard) {
  FirmwareRig rig("EEPR256");
  burnSystem(rig);
  rig.boot();
  // At its first start it wrote the vectors into the 28C256 and noted it.
  Board& b = rig.board();
  uint16_t cold = peek(b, 0x8001) << 8 | peek(b, 0x8002);
  EXPECT_EQ(peek(b, 0xFFFE) & 0xE0, 0x80);
  // The monitor answers from the EEPROM.
  sendSetAddress(serialLink(rig.wb), 0x8000);
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), 0x03);
  EXPECT_EQ(rig.get(), 0x7E);  // JMP of entry 0
  EXPECT_EQ(rig.getWord(), cold);
  // With the mode jumper on normal mode a reset starts the system from
  // its reset vector; no program is burnt, so the monitor is ready.
  b.options.normalModeJumper = true;
  resetBoard(b);
  EXPECT_EQ(rig.get(), 0x00);
}

}  // namespace

namespace {

// A code file of 600 bytes goes as 4 data commands for its first block
// and one for the second (640 bytes with the record's filler).
TEST(System, TheLoadProtocolCarriesWholeRecords) {
  FirmwareRig rig;
  ASSERT_TRUE(startBoard(boardSession(rig.wb)));
  EXPECT_EQ(rig.get(), 0x00);
  CodeImage img;
  newImage(img);
  uint16_t loc = 0xB000;
  img.start = loc;
  for (int i = 0; i < 600; ++i)
    emitByte(static_cast<uint8_t>(i % 251), img, loc);
  std::string path = rig.dir + "P600.DCD";
  ASSERT_TRUE(writeCodeFile(img, path, rig.wb.console.screen));
  CodeImage read;
  ASSERT_TRUE(readCodeFile(read, path, rig.wb.console.screen));
  for (int i = 0; i < 640; ++i) storeDirect(rig.board(), 0xB000 + i, 0x5A);
  storeDirect(rig.board(), 0xB280, 0x5A);
  Transfer t;
  sendCodeImage(serialLink(rig.wb), rig.wb.console, rig.wb.progress, read,
                false, t);
  pauseMs(serialLink(rig.wb), 20);
  for (int i = 0; i < 640; ++i)
    ASSERT_EQ(peek(rig.board(), 0xB000 + i), byteAt(read, i)) << i;
  EXPECT_EQ(peek(rig.board(), 0xB280), 0x5A);  // nothing beyond
}

}  // namespace

TEST(System, EveryProgramStartFindsAnEmptyHeap) {
  FirmwareRig rig;
  rig.boot();
  CodeImage img = assembled(
      "        ORG $A000\n"
      "        LDX #$0050\n"
      "        PSHX\n"
      "        LDX #16\n"
      "        PSHX\n"
      "        JSR " +
      entry(56) +
      "\n"
      "        RTS\n");
  uint16_t first = 0;
  for (int run = 0; run < 2; ++run) {
    rig.run(img);
    EXPECT_EQ(rig.get(), 0x00);
    uint16_t p = static_cast<uint16_t>(peek(rig.board(), 0x0050) << 8 |
                                       peek(rig.board(), 0x0051));
    EXPECT_NE(p, 0);
    if (run == 0)
      first = p;
    else
      EXPECT_EQ(p, first) << "the second program got the heap after the "
                             "first one's block";
  }
}
