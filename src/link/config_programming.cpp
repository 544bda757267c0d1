// Placeholder entry until the subsystem lands.
#include "link/config_programming.h"

#include "shell/workbench.h"

void programConfig(Workbench& wb) {
  setMessage(wb.messages, 2,
             "  <C> CONFIG-Programmierung noch nicht verf\x81gbar");
}
