// Runs the workbench's menu loop against a scripted key source: a
// temporary program directory with its own DRALINFO.DTX, subsystem entries
// that record their calls (or the real ones), and the screen grid to read.
//
//   harness::Menu m("PORT=SIM\r\nMEMORY=RAM\r\n");
//   m.entries.runEditor = runEditor;   // or m.entries = subsystemEntries()
//   m.keys("e");                        // keys for the menu and the subsystems
//   m.run();                            // until Q or the keys run out
//   EXPECT_EQ(m.row(2), "...");
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "shell/main/menu.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

namespace harness {

namespace fs = std::filesystem;

// What the fake entries saw, and what they do when called.
struct Script {
  std::vector<std::string> calls;  // "filePrompt:<question>:<kind>", "pascal"
  // The file prompt's choice, applied to wb.files when it is called;
  // nothing chosen when empty.
  std::function<void(CurrentFiles&)> choose;
  bool startFlag = false;  // what the EEPROM programming answers
  std::vector<std::string> childArgs;
  int childResult = 0;  // what the external editor gives
  ScreenGrid screenAtChild;
};

inline Script*& current() {
  static Script* s = nullptr;
  return s;
}
inline void record(const std::string& call) {
  current()->calls.push_back(call);
}

// The kind a prompt was called with, as the calls record it.
inline std::string kindName(FileKind kind) {
  switch (kind) {
    case FileKind::code:
      return "code";
    case FileKind::all:
      return "all";
    case FileKind::text:
      return "text";
    case FileKind::assembler:
      return "assembler";
    case FileKind::pascal:
      return "pascal";
    case FileKind::basic:
      return "basic";
  }
  return "?";
}

inline SubsystemEntries fakeEntries() {
  SubsystemEntries e = subsystemEntries();
  e.filePrompt = [](Workbench& wb, std::string_view q, FileKind kind) {
    record("filePrompt:" + std::string(q) + ":" + kindName(kind));
    if (current()->choose) current()->choose(wb.files);
  };
  e.runEditor = [](Workbench&) { record("editor"); };
  e.runPascal = [](Workbench&) { record("pascal"); };
  e.runAssembler = [](Workbench&) { record("assembler"); };
  e.runBasic = [](Workbench&) { record("basic"); };
  e.runMonitor = [](Workbench&) { record("monitor"); };
  e.downloadAndRun = [](Workbench&) { record("download"); };
  e.programEeprom = [](Workbench&, bool& start) {
    record("eeprom");
    start = current()->startFlag;
  };
  e.hostServiceLoop = [](Workbench&) { record("hostService"); };
  e.programConfig = [](Workbench&) { record("config"); };
  e.runBatch = [](Workbench&, const std::string& f) {
    record("runBatch:" + f);
    return 1;
  };
  e.disassembleFile = [](const std::string& f, FILE*) {
    record("disasm:" + f);
    return 0;
  };
  e.runChild = [](Console& con, const std::string& path,
                  const std::vector<std::string>& args, const std::string&) {
    record("child:" + path);
    current()->childArgs = args;
    current()->screenAtChild = con.screen;
    return current()->childResult;
  };
  return e;
}

inline uint16_t noCalibration() { return 18; }

struct Menu {
  Script script;
  SubsystemEntries entries = fakeEntries();
  // Of each Menu its own: a test may hold more than one.
  ScratchDir scratch{"wb_menu_", ScratchDir::ShortName{}};
  Workbench wb;
  fs::path dir = scratch.path;
  bool quit = false;  // the last run ended with Q

  explicit Menu(const std::string& settingsText = "PORT=SIM\r\n") {
    current() = &script;
    writeSettings(settingsText);
    wb.programDir = dir.string() + "/";
    wb.calibrate = noCalibration;
    startWorkbench(wb);
  }
  ~Menu() { current() = nullptr; }

  void writeSettings(const std::string& text) {
    std::ofstream(dir / "DRALINFO.DTX", std::ios::binary) << text;
  }
  void keys(std::string_view k) { pushKeys(wb.console, k); }
  void extendedKey(uint8_t scan) { pushExtendedKey(wb.console, scan); }

  // Runs the menu loop until Q or until the script runs out of keys (the
  // screen then shows what stood there at the last key wait).
  void run() {
    quit = false;
    try {
      menuLoop(wb, entries);
      quit = true;
    } catch (const KeyScriptEnded&) {
    }
  }
  std::string row(int r) const { return rowUtf8(wb.console.screen, r); }
  const std::vector<std::string>& calls() const { return script.calls; }
};

}  // namespace harness
