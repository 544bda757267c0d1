#include "monitor/monitor.h"

#include "link/board_startup.h"
#include "link/serial_port.h"
#include "monitor/host_service.h"
#include "monitor/monitor_commands.h"
#include "shell/workbench.h"

void monitorSession(Workbench& wb) {
  ScreenGrid& s = wb.console.screen;
  clearScreen(s);
  writeLine(s, "Monitor");
  HostService h;
  uint8_t first = 0;
  if (!receiveByte(wb, first)) {
    setMessage(wb.messages, 3, "  " + receiveFailure(wb));
    return;
  }
  h.commandMode = first == 0x00;
  h.commandStep = commandStep;
  runHostService(wb, h, HostLoopForm::Monitor);
}

void runMonitor(Workbench& wb) {
  if (!startBoard(wb)) return;
  monitorSession(wb);
}
