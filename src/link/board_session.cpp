/*
 * Bundles the workbench's link, console and settings by reference for the board protocols, so
 * these must outlive the session; only batch is a copy.
 */
#include "link/board_session.h"

#include <memory>

#include "link/serial_port.h"
#include "shell/workbench.h"

SerialLink& serialLink(Workbench& wb) {
  if (!wb.serialLink) wb.serialLink = std::make_shared<SerialLink>();
  SerialLink& l = *wb.serialLink;
  // Set on every call, not just at creation, so a later change of programDir or batch reaches the
  // existing link.
  l.boardSetup.boardDir = wb.programDir;
  l.boardSetup.interactive = !wb.batch;
  return l;
}

BoardSession boardSession(Workbench& wb) {
  return BoardSession{serialLink(wb), wb.console,  wb.messages,
                      wb.settings,    wb.progress, wb.batch};
}
