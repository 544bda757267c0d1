// The simulated board as the serial port's other end (PORT=SIM).
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "board/board.h"
#include "board/host_uart.h"
#include "link/serial_port.h"

// The board in this process and the host's end of its line. In
// interactive use (realTime, set at open) the user's program is paced to
// the wall clock while it runs (programRuns); everything else runs as
// fast as the host allows.
struct SimulatedBoard {
  std::unique_ptr<Board> board;
  HostUart uart;
  BoardOptions options;
  bool realTime = false;
  bool programRuns = false;
  std::chrono::steady_clock::time_point paceWall{};
  uint64_t paceCycle = 0;
  uint64_t pollQuantum = 0;  // E cycles a fruitless byte waiting lets pass
  // The stack guard's limit for the user's program (0: none); the core
  // has it only while the program runs, so the firmware serving the host
  // in command mode is never checked.
  uint16_t stackLimit = 0;
};

// What the board is made from at open.
struct SimSetup {
  int32_t crystal = 0;
  std::string memory;  // RAM, EEPR256 or EEPR256S
  bool normalModeJumper = false;
};

// The running board of the link; null before the first open of PORT=SIM.
Board* simulatedBoard(SerialLink& link);

// Creates the board (or keeps the running one if crystal, memory and
// jumper are unchanged) and sets the host's rate. False with
// link.error set if the boot ROM cannot be loaded; an unreadable state
// file is told in message line 6.
bool simOpen(SerialLink& link, const SimSetup& setup, unsigned divisor,
             MessageLines& messages);
bool simByteWaiting(SerialLink& link);
ReceiveResult simReceive(SerialLink& link, uint8_t& value, int limitMs,
                         bool (*escape)(void*), void* escapeCtx);
void simSend(SerialLink& link, uint8_t value);
void simPause(SerialLink& link, int ms);
// Brings the board up to the present and saves its state if it changed.
void simAdvanceTo(SerialLink& link, uint64_t cycle);
// The user's program runs (paced in interactive use, its stack guarded)
// or not.
void simProgramRuns(SimulatedBoard& sim, bool runs);
// The limit of the stack guard (see setStackLimit).
void simSetStackLimit(SimulatedBoard& sim, uint16_t limit);
// Runs the board until it has finished writing its EEPROM, CONFIG and
// 28C256 and taken the bytes on its line, and saves its state.
void simFinishWork(SerialLink& link);
