#include "monitor/monitor.h"

#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "monitor/host_service.h"
#include "monitor/monitor_commands.h"
#include "monitor/stack_guard.h"
#include "shell/workbench.h"

void monitorSession(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  ScreenGrid& s = wb.console.screen;
  clearScreen(s);
  writeLine(s, "Monitor");
  HostService h;
  uint8_t first = 0;
  if (!receiveByte(l, wb.console, first)) {
    setMessage(wb.messages, 3, "  " + receiveFailure(l));
    return;
  }
  h.commandMode = first == HostRequest::Ready;
  h.commandStep = commandStep;
  if (wb.files.codeValid) loadSourceDebug(h.debug, wb.files.codeName);
  guardStack(l, h.debug);
  runHostService(boardSession(wb), h, HostLoopForm::Monitor);
}

void runMonitor(Workbench& wb) {
  if (startBoard(boardSession(wb))) {
    monitorSession(wb);
    return;
  }
  // Left with Esc: the user has acted, the main page shows why.
  if (serialLink(wb).escaped) return;
  // The start-up's message stays in the box until the user has read it
  // (a box the start-up has just shown stays as it is).
  ScreenGrid& s = wb.console.screen;
  showMessagesIfAny(s, wb.messages);
  gotoXY(s, 1, 25);
  writeText(s, "Taste ...");
  if (readKey(wb.console) == 0) readKey(wb.console);
}
