#include "shell/workbench.h"

#include "platform/files.h"

std::string settingsPath(const Workbench& wb) {
  if (!wb.settingsFile.empty()) return wb.settingsFile;
  if (!wb.startDir.empty() && isReadableFile(wb.startDir + kSettingsFileName))
    return resolveExisting(wb.startDir + kSettingsFileName);
  return wb.programDir + kSettingsFileName;
}

void reloadSettings(Workbench& wb) {
  uint16_t pause = wb.calibrate ? wb.calibrate() : calibratePause();
  loadSettings(wb.settings, wb.messages, wb.programDir, pause,
               settingsPath(wb));
  setPrinterTarget(wb.printer, wb.settings.printer);
  // Settings are first loaded at the start, before the Filer can walk.
  if (wb.printer.directory.empty())
    wb.printer.directory =
        wb.startDir.empty() ? currentDirectory() : wb.startDir;
}
