// The debug information of a code file: NAME.DSY beside NAME.DCD, a text
// of one record a line, fields separated by one blank:
//   F n path               source file n (1: the main file, then each
//                          include file) as it was opened
//   L n line addr          the first address of the code of line `line`
//                          of file n (addr: 4 hex digits)
//   N addr name            a label, routine, EQU name or variable there
//   V addr type size name  a global variable of Pascal or Basic (size in
//                          decimal bytes; type INTEGER, BYTE, CHAR,
//                          BOOLEAN, REAL, STRING, SET, POINTER, ARRAY,
//                          RECORD or the name of an enumeration)
//   E type value...        the values of an enumeration type, in order
//   S addr                 the lowest address the program's stack may
//                          use: its variables or the system's cells lie
//                          below (none: the stack is not watched)
// Names are stored as the language keeps them. A reader skips the records
// it does not know and the lines it cannot read, so the format can grow
// and a damaged file only loses what is damaged.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DebugFile {
  int number = 0;
  std::string path;
};

struct DebugLine {
  int file = 0;
  int line = 0;
  uint16_t address = 0;
};

struct DebugName {
  uint16_t address = 0;
  std::string name;
};

struct DebugVariable {
  uint16_t address = 0;
  std::string type;
  uint16_t size = 0;
  std::string name;
};

struct DebugEnumeration {
  std::string name;                 // the type's name
  std::vector<std::string> values;  // by ordinal
};

struct DebugInfo {
  std::vector<DebugFile> files;
  std::vector<DebugLine> lines;  // in the order written (by address)
  std::vector<DebugName> names;
  std::vector<DebugVariable> variables;
  std::vector<DebugEnumeration> enumerations;
  std::optional<uint16_t> stackFloor;
};

// Adds a line record, unless the line already has one (a line's first
// code counts).
void addLine(DebugInfo& info, int file, int line, uint16_t address);

// The text of NAME.DSY.
std::string debugInfoText(const DebugInfo& info);
// Reads the records of a NAME.DSY text (see above for what is skipped).
DebugInfo parseDebugInfo(std::string_view text);

// NAME.DSY beside the code file NAME.DCD (its last three characters
// replaced; an existing file of that name in another spelling is the one
// meant).
std::string debugInfoNameFor(const std::string& codeName);
// Writes NAME.DSY for the code file `codeName`; false if it could not be
// written (the code file stays valid without it).
bool writeDebugInfo(const DebugInfo& info, const std::string& codeName);
// Removes NAME.DSY of the code file, so that no stale one stays beside a
// code file that was not written.
void removeDebugInfo(const std::string& codeName);
// Reads NAME.DSY of the code file; nothing if it is missing or unreadable.
std::optional<DebugInfo> readDebugInfo(const std::string& codeName);

// Lookups. The main file is file 1.
// The line whose code begins at addr (nullptr: none begins there).
const DebugLine* lineStartingAt(const DebugInfo& info, uint16_t address);
// The first address of line `line` of file `file`.
std::optional<uint16_t> lineAddress(const DebugInfo& info, int file, int line);
// The path of source file n ("" if unknown).
std::string sourcePath(const DebugInfo& info, int file);
// The name at addr (labels and routines first, then variables; nullptr:
// none).
const std::string* nameAt(const DebugInfo& info, uint16_t address);
// The address of a name: as written if it is there so, else without regard
// to the case of ASCII letters (Pascal and Basic keep names in upper case).
std::optional<uint16_t> addressOfName(const DebugInfo& info,
                                      std::string_view name);
// The global variable of that name (found as addressOfName finds names).
const DebugVariable* variableNamed(const DebugInfo& info,
                                   std::string_view name);
// The values of the enumeration type of that name (nullptr: not known).
const DebugEnumeration* enumerationNamed(const DebugInfo& info,
                                         std::string_view type);
// The end of the variables: one past the highest byte of a V record; 0 if
// there are none.
uint32_t variablesEnd(const DebugInfo& info);
