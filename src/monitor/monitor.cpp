// Placeholder entry until the subsystem lands.
#include "monitor/monitor.h"

#include "shell/workbench.h"

void runMonitor(Workbench& wb) {
  setMessage(wb.messages, 2, "  <M> Monitor noch nicht verf\x81gbar");
}
