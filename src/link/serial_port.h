// The serial port to the board: the six operations every board protocol
// is built on (open port, byte waiting, receive byte, receive word, send
// byte, send word), a millisecond pause that lets the line's time pass,
// and the board reset for the simulated board.
//
// The port comes from the settings at every open: PORT=SIM is the
// simulated board in this process; PORT=path a serial device; otherwise
// COM 1-4 are /dev/ttyS0-3 and COM 5 and up /dev/ttyUSB(COM-5). The line
// runs at 115200 / divisor baud, 8N1, without flow control, DTR and RTS
// on; the divisor is (96 for speed code 4, else 12) x 8000000 / SPEED.
//
// Every receive has a limit and ends early on Esc; nothing here waits
// for good. On the simulated board the board's time runs only while the
// host pauses or waits (as fast as possible, except for the user's program
// in interactive use, which is paced to real time), so a protocol must
// pause or wait for the board to get on. docs/serial-line.md describes it
// all.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "link/line_fault.h"

struct Console;
struct MessageLines;
struct Settings;
struct SimulatedBoard;  // link/sim_port.h

constexpr int kSlowSpeed = 4;     // 1200 baud at SPEED 8000000
constexpr int kWorkingSpeed = 7;  // 9600 baud at SPEED 8000000
constexpr int kReceiveLimitMs = 2000;

// How a receive ended.
enum class ReceiveResult : uint8_t { Byte, TimedOut, Escaped };

// A serial device (link/device_port.h).
struct DeviceLine {
  int fd = -1;
  std::string path;
  bool hungUp = false;  // the other end went away: nothing more goes or comes
  std::chrono::steady_clock::time_point lineFreeAt{};
};

// Where the simulated board comes from and how it runs.
struct SimBoardSetup {
  bool normalModeJumper = false;  // the mode jumper (or JUMPER=NORMAL)
  std::string statePath;          // empty: BOARDSIM.DAT in boardDir
  std::string romPath;            // empty: BOOTROM.DCD in boardDir
  std::string boardDir;           // the workbench's board-side files
  // In interactive use the user's program on the simulated board is paced
  // to the wall clock; in batch use everything runs as fast as it can.
  bool interactive = false;
};

// The state of the link, kept by the Workbench from one menu action to
// the next so that the simulated board goes on running in between.
struct SerialLink {
  bool simulated = false;
  unsigned divisor = 96;
  std::string error;     // why the last open failed
  bool escaped = false;  // the last receive was ended with Esc
  std::chrono::steady_clock::time_point keyLookAt{};  // terminal last polled
  DeviceLine device;
  // The simulated board, made at its first open, and what it is made
  // from.
  std::unique_ptr<SimulatedBoard> sim;
  SimBoardSetup boardSetup;
  LineFault fault;  // for tests of the protocols' checks
  SerialLink();
  ~SerialLink();
};

// Open port: (re)opens the port of the settings at speed code 4 or 7.
// On failure message line 5 says why (also in link.error); an unreadable
// state of the simulated board is told in line 6.
bool openPort(SerialLink& link, const Settings& settings, int speedCode,
              MessageLines& messages);
// Whether a received byte can be read now.
bool byteWaiting(SerialLink& link);
// Waits at most limitMs for a byte; an Esc typed on the console ends the
// wait. False on timeout or Esc (then link.escaped is set); the value is
// then 0.
bool receiveByte(SerialLink& link, Console& con, uint8_t& value,
                 int limitMs = kReceiveLimitMs);
// Two receive byte, high byte first; false if either fails.
bool receiveWord(SerialLink& link, Console& con, uint16_t& value,
                 int limitMs = kReceiveLimitMs);
// Sends one byte; returns when the transmitter has taken it (the byte
// before it has gone out), like the PC's UART.
void sendByte(SerialLink& link, uint8_t value);
// High byte, then low byte.
void sendWord(SerialLink& link, uint16_t value);
// The host's pause of ms milliseconds; on the simulated board the board
// runs meanwhile.
void pauseMs(SerialLink& link, int ms);
// The message for a failed receive: "Abbruch mit Esc" or "Board
// antwortet nicht".
std::string receiveFailure(const SerialLink& link);
// The device has gone: nothing more goes or comes.
bool portHungUp(const SerialLink& link);

// Whether the open port is the simulated board; its reset button.
bool portIsSimulated(const SerialLink& link);
void resetSimulatedBoard(SerialLink& link);
// The user's program runs on the board from now on (true), or the board's
// command interpreter has it again (false). On the simulated board in
// interactive use only a running program is paced to real time.
void setProgramRuns(SerialLink& link, bool runs);
// The stack guard of the simulated board (a device has none): while the
// user's program runs, an instruction that would take its stack pointer
// from `variablesEnd` or above to below it is not carried out; the board
// takes the illegal-opcode trap there instead, and takeStackOverflow
// tells the report why. 0, or an end past $FFFF: no guard. The limit
// holds until it is set again or the board is reset.
void setStackLimit(SerialLink& link, uint32_t variablesEnd);
// Whether the simulated board's last illegal-opcode trap was the stack
// guard's; asking clears it.
bool takeStackOverflow(SerialLink& link);
// Lets the simulated board finish what it does on its own (EEPROM and
// CONFIG programming, the 28C256's write cycles, the bytes still on the
// line) and saves its state; done before the board is put away.
void finishBoardWork(SerialLink& link);

// The divisor for a speed code and SPEED; 0 if SPEED gives none.
unsigned portDivisor(int speedCode, int32_t speed);
// The device for the settings' COM and PORT ("" for COM = 0 without
// PORT, "SIM" for the simulated board).
std::string portDevice(uint8_t com, const std::string& port);
