// Placeholder entry until the subsystem lands.
#include "link/eeprom_programming.h"

#include "shell/workbench.h"

void programEeprom(Workbench& wb, bool& startFlag) {
  startFlag = false;
  setMessage(wb.messages, 2,
             "  <S> EEprom-Programmierung noch nicht verf\x81gbar");
}
