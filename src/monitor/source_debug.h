// What the Monitor knows of the source of the program on the board: the
// debug information (NAME.DSY) of the code file the Monitor or X last
// loaded, and the source lines it has read for showing them.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image/debug_info.h"

// A breakpoint of S: at the first address of a line of the main file
// (line > 0) or at a name.
struct LineBreakpoint {
  uint16_t address = 0;
  int line = 0;
  std::string name;
};
inline constexpr size_t kLineBreakpoints = 8;

struct SourceDebug {
  std::string codeName;           // the code file last loaded
  std::optional<DebugInfo> info;  // its NAME.DSY; none: the features are off
  // The code file's bytes from codeStart on, to tell whether the program
  // on the board is this one before the host writes into it.
  uint16_t codeStart = 0;
  std::vector<uint8_t> code;
  // The lines of the source files read so far, by file number (an
  // unreadable file has none).
  std::map<int, std::vector<std::string>> texts;
  // The source files written after the code file: their lines may no
  // longer be those the code was made from.
  std::set<int> changedTexts;

  // The breakpoints of S, by number 1 to 8 (index + 1).
  std::array<std::optional<LineBreakpoint>, kLineBreakpoints> breakpoints;
  // While the program runs: each byte the host has replaced by $4B, by
  // address. Empty whenever the Monitor takes a command.
  std::map<uint16_t, uint8_t> armed;
  // The program stands at a breakpoint of the host here (none: it does
  // not, or at one of its own).
  std::optional<uint16_t> hostStop;
  // The instruction at hostStop runs with its own byte; the stops behind
  // it are armed.
  bool steppingOff = false;
  // N runs: it ends at the first line of the main file reached with the
  // stack pointer not below stepStack.
  bool stepping = false;
  uint16_t stepStack = 0;
  // N runs a call through to this return address, reached when S is back
  // at returnStack; the lines met inside the call stay unarmed until then.
  std::optional<uint16_t> returnTo;
  uint16_t returnStack = 0;
  std::set<uint16_t> quietLines;
};

// Takes the debug information of the code file now on the board: its
// NAME.DSY, or none if that is missing (the source-level commands are off
// then). The source texts are read again when next shown. The breakpoints
// stay for the same code file (found again by their lines and names) and
// go for another one.
void loadSourceDebug(SourceDebug& d, const std::string& codeName);

// Line `line` of source file n as the Monitor shows it: the file's name
// without its folder, the number, ": " and the text ("SUMME.PAS  13: x :=
// 1"), cut to one screen row; "(Quelltext nicht lesbar)" in place of the
// text if the file cannot be read, and "(geändert) " before it if the file
// was written after the code file.
std::string sourceLineShown(SourceDebug& d, int file, int line);

// The debug information no longer fits the code on the board (it was
// loaded at another address): the information and the breakpoints go.
void dropSourceDebug(SourceDebug& d);

// The code file's byte at addr (none: outside its bytes).
std::optional<uint8_t> codeByteAt(const SourceDebug& d, uint16_t address);

// The line, of any source file, whose code holds addr: the one beginning
// there, else the one beginning closest below it (nullptr: none).
const DebugLine* lineHolding(const DebugInfo& info, uint16_t address);
