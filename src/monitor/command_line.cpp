#include "monitor/command_line.h"

#include "monitor/monitor_output.h"

namespace {
int hexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

uint8_t nextChar(CommandLine& line) {
  line.ch = line.pos < line.text.size()
                ? static_cast<uint8_t>(line.text[line.pos++])
                : '\r';
  return line.ch;
}

uint8_t nextUpper(CommandLine& line) {
  uint8_t c = nextChar(line);
  if (c >= 'a' && c <= 'z') line.ch = c - 32;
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
