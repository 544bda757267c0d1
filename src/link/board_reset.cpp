#include "link/board_reset.h"

#include "link/serial_port.h"
#include "shell/workbench.h"

bool awaitEnterOrEsc(Workbench& wb) {
  for (;;) {
    uint8_t k = readKey(wb.console);
    if (k == 0) {
      readKey(wb.console);  // the scan code of an extended key
      continue;
    }
    if (k == Key::Esc) return false;
    if (k == Key::Enter) return true;
  }
}

bool offerBoardReset(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  const MessageLines failure = wb.messages;  // showing empties them
  setMessage(wb.messages, 4, "DRAL-light einschalten oder Reset-Impuls geben");
  setMessage(wb.messages, 5, "<RET> oder ESC zum Abbruch");
  showMessages(wb.console.screen, wb.messages);
  gotoXY(wb.console.screen, 4, 16);
  bool reset = awaitEnterOrEsc(wb);
  if (reset && portIsSimulated(l)) resetSimulatedBoard(l);
  wb.messages = failure;  // for the main page, if the user gave up
  setMessage(wb.messages, 4, "");
  setMessage(wb.messages, 5, "");
  return reset;
}
