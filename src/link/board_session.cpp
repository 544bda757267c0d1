#include "link/board_session.h"

#include "link/serial_port.h"
#include "shell/workbench.h"

BoardSession boardSession(Workbench& wb) {
  return BoardSession{serialLink(wb), wb.console,  wb.messages,
                      wb.settings,    wb.progress, wb.batch};
}
