#include "monitor/command_line.h"

#include "monitor/monitor_output.h"
#include "platform/ascii.h"

uint8_t nextChar(CommandLine& line) {
  line.ch = line.pos < line.text.size()
                ? static_cast<uint8_t>(line.text[line.pos++])
                : '\r';
  return line.ch;
}

uint8_t nextUpper(CommandLine& line) {
  line.ch = asciiUpper(nextChar(line));
  return line.ch;
}

void skipBlanks(CommandLine& line) {
  while (line.ch == ' ') nextUpper(line);
}

uint16_t hexValue(CommandLine& line, ScreenGrid& s) {
  skipBlanks(line);
  if (hexDigitValue(line.ch) < 0) {
    alert(s, "Hexwert erwartet");
    return 0;
  }
  uint16_t value = 0;
  for (int d; (d = hexDigitValue(line.ch)) >= 0; nextUpper(line))
    value = static_cast<uint16_t>(value * 16 + d);
  return value;
}
