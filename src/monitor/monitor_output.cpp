#include "monitor/monitor_output.h"

#include "platform/console.h"
#include "translators/common/hex_text.h"

void alert(ScreenGrid& s, std::string_view text) {
  writeChar(s, 7);
  writeLine(s);
  writeLine(s, text);
}

std::string hex4(uint16_t v) { return hexWord(v); }

std::string hex2(uint8_t v) { return {hexDigit(v >> 4), hexDigit(v)}; }

bool pauseCheck(Console& con, uint8_t& lastKey) {
  if (keyWaiting(con)) {
    lastKey = readKey(con);
    if (lastKey != 27) lastKey = readKey(con);
  }
  return lastKey == 27;
}
