#include "shell/workbench.h"

void reloadSettings(Workbench& wb) {
  uint16_t pause = wb.calibrate ? wb.calibrate() : calibratePause();
  loadSettings(wb.settings, wb.messages, wb.programDir, pause, wb.settingsFile);
  setPrinterTarget(wb.printer, wb.settings.printer);
}
