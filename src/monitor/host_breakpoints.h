// Breakpoints the host sets in the program's RAM: the breakpoint byte $4B
// written over the first byte of an instruction while the program runs,
// and every replaced byte put back whenever the program stands still in
// the Monitor, so that dumps, Z and writes see the program as it is.
//
// To go on from a breakpoint of its own, the host lets the instruction
// there run once with its own byte: it puts temporary stops at every
// address the instruction can lead to, takes the stop that comes, then
// arms its breakpoints again and lets the program go on.
#pragma once
#include <cstdint>
#include <string>

struct BoardSession;
struct HostService;
struct UserRegisters;

// Starts (Run) or continues (Continue) the program at `at`, with the
// breakpoints of S and the stops of N in place.
void runWithBreakpoints(const BoardSession& b, HostService& h, uint16_t at,
                        uint8_t command);

enum class BreakpointStop : uint8_t {
  Own,     // a BKPT of the program itself: reported as always
  Host,    // a breakpoint of S, or where N ends: reported with the line
  GoneOn,  // a stop of the host's own on the way: the program runs again
};
// Takes the breakpoint report with the registers r: puts the program's
// bytes back when it stops, or lets it go on. The board's pointer is at
// the PC afterwards when the program stops.
BreakpointStop takeBreakpointStop(const BoardSession& b, HostService& h,
                                  const UserRegisters& r);

// Puts back every byte the host has replaced and ends N. Makes no
// exchange when no byte is replaced.
void putBackProgram(const BoardSession& b, HostService& h);

// The source line shown when the program stops at addr ("" without
// debug information or a line there).
std::string stopSourceLine(HostService& h, uint16_t address);
