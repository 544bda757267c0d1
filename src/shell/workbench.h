// Everything the workbench owns for its whole run. The menu loop hands
// the parts of it that a subsystem needs to that subsystem's entry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/console.h"
#include "shell/current_files.h"
#include "shell/message_lines.h"
#include "shell/printer.h"
#include "shell/settings.h"

struct Workbench {
  Console console;
  Settings settings;
  CurrentFiles files;
  MessageLines messages;
  ProgressPath progress;
  Printer printer;
  // Where the board-side files and the default settings lie, with '/':
  // the program's own directory, or an installation's data directory.
  std::string programDir;
  std::string settingsFile;  // --config FILE; empty: see settingsPath
  // The directory the workbench was started in, with '/': a DRALINFO.DTX
  // there comes before the one in programDir. Empty: not looked at.
  std::string startDir;
  // Measures the pause default when the settings are (re)loaded; tests put
  // in a function that does not sleep. Null: calibratePause.
  uint16_t (*calibrate)() = nullptr;
  bool batch = false;  // run from the command line, no terminal
  std::shared_ptr<struct SerialLink> serialLink;  // port; the running board
};

// The progress indicator a translation moves: none in batch use, where
// no one sees the screen.
inline ProgressPath* progressOf(Workbench& wb) {
  return wb.batch ? nullptr : &wb.progress;
}

// The settings file to read: --config FILE if given, else DRALINFO.DTX
// in the start directory if there is one, else the one in programDir.
std::string settingsPath(const Workbench& wb);
// Loads the settings again (at start and after DRALINFO.DTX was edited):
// calibration, defaults, the settings file, and the printer target.
void reloadSettings(Workbench& wb);
