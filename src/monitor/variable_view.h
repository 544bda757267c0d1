// W name: a variable of the program by its name, its value read from the
// board and shown as its type has it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BoardSession;
struct DebugEnumeration;
struct CommandLine;
struct HostService;

void showVariableCommand(const BoardSession& b, HostService& h,
                         CommandLine& cl);

// The value of a variable of that type from its bytes: INTEGER and BYTE
// in decimal, CHAR and STRING in quotes (`quote`), BOOLEAN as TRUE or
// FALSE, REAL in the free form, an enumeration by the name of its value
// (`values`; by its ordinal where they are not known). "" for the types
// shown as bytes (SET, POINTER, ARRAY, RECORD).
std::string variableValueText(const std::string& type,
                              const std::vector<uint8_t>& bytes, char quote,
                              const DebugEnumeration* values = nullptr);
