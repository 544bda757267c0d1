// Test rig: the simulated board in this process (PORT=SIM) with our boot
// block and runtime system, driven through the serial port as the host
// would, and programs assembled by our own assembler.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "image/code_image.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/sim_port.h"
#include "shell/workbench.h"
#include "support/runtime_system.h"
#include "support/scratch_dir.h"
#include "translators/assembler/standalone.h"
#include "translators/common/source_reader.h"

// Assembles the source with our assembler; fails the test on an error.
inline CodeImage assembled(const std::string& source) {
  SourceReader r;
  startReading(r, prepareSourceText(source));
  CodeImage img;
  std::string message;
  bool ok = assembleProgram(r, img, message);
  EXPECT_TRUE(ok) << message << " " << r.errorBlock.line[5];
  return img;
}

struct FirmwareRig {
  ScratchDir scratch{"wb_fw_", ScratchDir::ShortName{}};
  Workbench wb;
  std::string dir = scratch.path.string() + "/";
  explicit FirmwareRig(const std::string& memory = "RAM") {
    wb.batch = true;
    wb.settings.port = "SIM";
    wb.settings.delay = 18;
    wb.settings.memory = memory;
    wb.settings.bootFile = std::string(WB_BUILD_DIR) + "/BOOT6811.DCD";
    wb.settings.monitorFile = std::string(WB_BUILD_DIR) + "/SYS6811L.DCD";
    SerialLink& l = serialLink(wb);
    l.boardSetup.romPath = std::string(WB_BUILD_DIR) + "/BOOTROM.DCD";
    l.boardSetup.statePath = dir + "BOARDSIM.DAT";
  }
  Board& board() { return *simulatedBoard(serialLink(wb)); }

  uint8_t get(int limitMs = 2000) {
    uint8_t v = 0xEE;
    EXPECT_TRUE(receiveByte(serialLink(wb), wb.console, v, limitMs))
        << "no byte from the board";
    return v;
  }
  uint16_t getWord() {
    uint16_t hi = get();
    return static_cast<uint16_t>(hi << 8 | get());
  }
  bool quiet(int ms) {
    uint8_t v;
    return !receiveByte(serialLink(wb), wb.console, v, ms);
  }
  // Start-up and the runtime system's ready byte.
  void boot() {
    ASSERT_TRUE(startBoard(boardSession(wb)))
        << wb.messages.line[2] << wb.messages.line[4];
    EXPECT_EQ(get(), 0x00);
  }
  // Loads the program and starts it by the monitor's run command.
  void run(const CodeImage& img) {
    Transfer t;
    sendCodeImage(serialLink(wb), wb.console, wb.progress, img, false, t);
    sendStart(serialLink(wb), img.start);
  }
  // Serves characters of the program (echoing each) until a byte that is
  // a request; returns the text and leaves the request in `request`.
  std::string serveText(uint8_t& request) {
    std::string text;
    for (;;) {
      uint8_t v = get();
      if (v <= 0x06 || v == 0x1E || v == 0xEE) {
        request = v;
        return text;
      }
      sendByte(serialLink(wb), v);
      text += static_cast<char>(v);
    }
  }
};

// The runtime system (with its top page) burnt into the 28C256 at $8000
// (as S leaves it).
inline void burnSystem(FirmwareRig& rig) {
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  RuntimeSystemFiles sys;
  ASSERT_EQ(readRuntimeSystem(rig.wb.settings.monitorFile, sys), "");
  storeRuntimeSystem(rig.board(), sys);
}

struct Regs {
  uint16_t pc, d, x, y, s;
  uint8_t ccr;
};

inline Regs readRegs(FirmwareRig& rig) {
  sendByte(serialLink(rig.wb), 0x04);
  Regs r;
  r.pc = rig.getWord();
  r.d = rig.getWord();
  r.x = rig.getWord();
  r.y = rig.getWord();
  r.s = rig.getWord();
  r.ccr = rig.get();
  return r;
}

// A program that writes HALLO and a line end through entries 11 and 10.
inline const char* const kHalloSource =
    "        ORG $A000\n"
    "START   LDX #TEXT\n"
    "LOOP    LDAA 0,X\n"
    "        BEQ DONE\n"
    "        PSHA\n"
    "        JSR $8021\n"
    "        INX\n"
    "        BRA LOOP\n"
    "DONE    JSR $801E\n"
    "        RTS\n"
    "TEXT    FCC 'HALLO'\n"
    "        DB 0\n";

// The runtime entry k's address for programs.
inline std::string entry(int k) {
  char b[16];
  std::snprintf(b, sizeof b, "$%04X", 0x8000 + 3 * k);
  return b;
}
