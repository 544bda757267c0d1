#include "link/board_reset.h"

#include "link/serial_port.h"
#include "platform/console.h"
#include "shell/message_lines.h"

bool awaitEnterOrEsc(Console& con) {
  for (;;) {
    uint8_t k = readKey(con);
    if (k == 0) {
      readKey(con);  // the scan code of an extended key
      continue;
    }
    if (k == Key::Esc) return false;
    if (k == Key::Enter) return true;
  }
}

bool offerBoardReset(SerialLink& l, Console& con, MessageLines& messages) {
  const MessageLines failure = messages;  // showing empties them
  setMessage(messages, 4, "DRAL-light einschalten oder Reset-Impuls geben");
  setMessage(messages, 5, "<RET> oder ESC zum Abbruch");
  showMessages(con.screen, messages);
  gotoXY(con.screen, 4, 16);
  bool reset = awaitEnterOrEsc(con);
  if (reset && portIsSimulated(l)) resetSimulatedBoard(l);
  messages = failure;  // for the main page, if the user gave up
  setMessage(messages, 4, "");
  setMessage(messages, 5, "");
  return reset;
}
