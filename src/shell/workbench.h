// Everything the workbench owns for its whole run. The menu loop hands
// the parts of it that a subsystem needs to that subsystem's entry.
#pragma once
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
  std::string programDir;  // directory of the running program, with '/'
  bool batch = false;      // run from the command line, no terminal
};
