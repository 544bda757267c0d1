// Test rig: the Monitor and the host service loops on the simulated board
// running our firmware (PORT=SIM, not paced), driven by scripted keys,
// read from the screen grid. Test programs come from the GNU assembler
// and go to the board as code files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/gnu_as.h"
#include "image/code_image.h"
#include "link/board_session.h"
#include "link/sim_port.h"
#include "platform/console.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

struct MonitorRig {
  ScratchDir scratch{"wb_board_", ScratchDir::ShortName{}};
  Workbench wb;
  std::string dir = scratch.path.string() + "/";

  // The board keeps its EEPROM contents and CONFIG in statePath (empty:
  // a file of this rig); normalMode is the mode jumper (reset into normal
  // expanded mode, the standalone start).
  explicit MonitorRig(const std::string& memory = "RAM",
                      const std::string& statePath = "",
                      bool normalMode = false) {
    wb.batch = true;  // the board runs as fast as it can
    wb.programDir = std::string(WB_BUILD_DIR) + "/";
    defaultSettings(wb.settings, wb.programDir, 18);
    wb.settings.port = "SIM";
    wb.settings.memory = memory;
    wb.settings.eepromFile =
        wb.programDir + (memory == "EEPR256S" ? "EEPR256S.DCD" : "EEPR256.DCD");
    SerialLink& l = serialLink(wb);
    l.boardSetup.romPath = wb.programDir + "BOOTROM.DCD";
    l.boardSetup.statePath =
        statePath.empty() ? dir + "BOARDSIM.DAT" : statePath;
    l.boardSetup.normalModeJumper = normalMode;
    EXPECT_TRUE(openPort(serialLink(wb), wb.settings, kSlowSpeed,
                         wb.messages));  // the board, in bootstrap mode
  }

  Board& board() { return *simulatedBoard(serialLink(wb)); }
  // Keys typed ahead (seen by a pause check).
  void keys(std::string_view k) { pushKeys(wb.console, k); }
  // Each text typed when the workbench next waits for a key, as a user
  // answers a prompt.
  void type(std::initializer_list<std::string_view> answers) {
    for (std::string_view a : answers) pushKeysLater(wb.console, a);
  }
  void store(uint16_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      storeDirect(board(), static_cast<uint16_t>(address + i), bytes[i]);
  }

  // Runs an entry; false if it asked for more keys than the script has.
  template <typename F>
  bool run(F entry) {
    try {
      entry(wb);
      return true;
    } catch (const KeyScriptEnded&) {
      return false;
    }
  }

  // A code file at `address` from GNU assembler source; returns its path.
  std::string program(const std::string& name, const std::string& source,
                      uint16_t address) {
    return codeFile(name, address, gnu_as::assemble(source, address));
  }
  // A code file of the bytes at `address`; returns its path.
  std::string codeFile(const std::string& name, uint16_t address,
                       const std::vector<uint8_t>& bytes) {
    CodeImage img;
    newImage(img);
    uint16_t loc = address;
    img.start = address;
    for (uint8_t b : bytes) emitByte(b, img, loc);
    std::string path = dir + name;
    EXPECT_TRUE(writeCodeFile(img, path, wb.console.screen));
    return path;
  }

  std::string row(int r) const { return rowUtf8(wb.console.screen, r); }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int r = 1; r <= ScreenGrid::kRows; ++r) out.push_back(row(r));
    return out;
  }
  // The screen's rows from the first one holding `from`, empty rows at
  // the end dropped.
  std::string screenText() const {
    std::string text;
    for (const std::string& r : rows()) text += r + "\n";
    while (text.size() > 1 && text[text.size() - 2] == '\n') text.pop_back();
    return text;
  }
  bool shows(const std::string& text) const {
    return screenText().find(text) != std::string::npos;
  }
  // The index of the first row that starts with prefix, -1 if none.
  int rowStarting(const std::string& prefix) const {
    std::vector<std::string> r = rows();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].rfind(prefix, 0) == 0) return static_cast<int>(i) + 1;
    return -1;
  }
};
