// The Monitor's commands of source-level debugging, on the debug
// information of the program loaded last:
//   S n / S name   a breakpoint at the first address of line n of the
//                  main file / at a name (up to 8); S alone lists them
//   U n / U        removes breakpoint n / all of them
//   N              runs to the next line of the main file, calls run
//                  through
#pragma once
#include <string>

struct BoardSession;
struct DebugInfo;
struct CommandLine;
struct HostService;

void setBreakpointCommand(const BoardSession& b, HostService& h,
                          CommandLine& cl);
void removeBreakpointCommand(const BoardSession& b, HostService& h,
                             CommandLine& cl);
void stepOverCommand(const BoardSession& b, HostService& h);

// The debug information of the program, or nullptr after the alert that
// there is none.
const DebugInfo* requireDebugInfo(const BoardSession& b, const HostService& h);

// The word after the command letter, as typed ("" if none).
std::string commandWord(CommandLine& cl);
