// The host service loop: the PC as the terminal of a program running on
// the board, and the reports of the board's debugger. Requests, board to
// host:
//   0x00       the board's command interpreter is ready: command mode
//   0x01       key query: 0x01 if a key waits, else 0x00
//   0x02       key read: the key's code
//   0x03       trace step: registers, the next instruction, a key decides
//              (0xFF next step, 0xFE Esc, 0xFD Ctrl-X: command mode)
//   0x04       illegal opcode: "Illegaler Opcode", registers, instruction
//   0x05 n     interrupt n without a handler, then bytes up to 0x00
//   0x06 n     breakpoint reached
//   0x1E r c   cursor to row r, column c; each of the three echoed
//   any other  a character of the program: echoed, then shown
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "monitor/source_debug.h"

struct BoardSession;
struct Workbench;

struct HostService {
  uint16_t currentAddress = 0;     // the Monitor's current address
  uint16_t breakpointAddress = 0;  // behind the breakpoint reported; 0: none
  bool commandMode = false;        // true: the Monitor's command steps
  bool stop = false;               // the board's 0x00 arrived
  bool done = false;               // the user left with Q
  bool failed = false;             // the board stopped answering, or Esc
  bool escaped = false;            // Esc left the running program
  // Batch use: the program's output goes to `out` (UTF-8), its keys come
  // from `in`, and trace steps go on by themselves. Null: screen and
  // keyboard.
  FILE* out = nullptr;
  FILE* in = nullptr;
  // When `out` was last flushed (milliseconds of the steady clock): output
  // without a line end still reaches a pipe or file soon.
  int64_t flushedMs = 0;
  // The longest wait for the next request in milliseconds of board time;
  // 0: no limit (Esc leaves).
  int requestLimitMs = 0;
  // The command step for command mode; null: the Monitor's command step
  // (monitor_commands.h) on the screen, while in batch use (out set)
  // command mode ends the loop.
  void (*commandStep)(const BoardSession&, HostService&) = nullptr;
  SourceDebug debug;  // the loaded program's debug information
};

// Receives one request and serves it.
void hostServiceStep(const BoardSession& b, HostService& h);

enum class HostLoopForm : uint8_t {
  Monitor,   // ends with Q only; 0x00 enters command mode
  Download,  // ends with Q or the stop flag, then sends 0x05
  Eeprom,    // ends with Q or the stop flag, sends nothing
};
// Runs steps until the form's end (or a failure).
void runHostService(const BoardSession& b, HostService& h, HostLoopForm form);

// For a program started with the PC as host after EEPROM programming.
void hostServiceLoop(Workbench& wb);

// Show registers: sends 0x04, prints the register line; the current
// address becomes the PC. False if the board did not answer.
bool showRegisters(const BoardSession& b, HostService& h);
// The register line of the given values.
std::string registerLine(uint16_t d, uint16_t x, uint16_t y, uint16_t s,
                         uint8_t ccr, uint16_t breakpoint);
// The name of interrupt n in its report ("" for numbers without one).
std::string interruptName(int n);
