// A command line of the Monitor with its read position. Reading past
// the end yields a carriage return. `ch` is the character read last.
#pragma once
#include <cstdint>
#include <string>

struct ScreenGrid;

struct CommandLine {
  std::string text;
  size_t pos = 0;
  uint8_t ch = '\r';
};

uint8_t nextChar(CommandLine& line);
uint8_t nextUpper(CommandLine& line);
// Reads with next upper until ch is not a blank.
void skipBlanks(CommandLine& line);
// Skips blanks; takes hex digits from ch on (only the last four count);
// without a digit the alert "Hexwert erwartet" and 0.
uint16_t hexValue(CommandLine& line, ScreenGrid& s);
