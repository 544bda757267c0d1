#include "shell/workbench.h"

#include <unistd.h>

#include <climits>

namespace {
std::string currentDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}
}  // namespace

void reloadSettings(Workbench& wb) {
  uint16_t pause = wb.calibrate ? wb.calibrate() : calibratePause();
  loadSettings(wb.settings, wb.messages, wb.programDir, pause, wb.settingsFile);
  setPrinterTarget(wb.printer, wb.settings.printer);
  // Settings are first loaded at the start, before the Filer can walk.
  if (wb.printer.directory.empty()) wb.printer.directory = currentDirectory();
}
