#include "monitor/monitor_output.h"

#include "platform/console.h"

void alert(ScreenGrid& s, std::string_view text) {
  writeChar(s, 7);
  writeLine(s);
  writeLine(s, text);
}

bool pauseCheck(Console& con, uint8_t& lastKey) {
  if (keyWaiting(con)) {
    lastKey = readKey(con);
    if (lastKey != 27) lastKey = readKey(con);
  }
  return lastKey == 27;
}
