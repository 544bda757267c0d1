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

#include "board/board.h"
#include "board/host_uart.h"

struct Workbench;

constexpr int kSlowSpeed = 4;     // 1200 baud at SPEED 8000000
constexpr int kWorkingSpeed = 7;  // 9600 baud at SPEED 8000000
constexpr int kReceiveLimitMs = 2000;

// The state of the link, kept by the Workbench from one menu action to
// the next so that the simulated board goes on running in between.
struct SerialLink {
  bool simulated = false;
  unsigned divisor = 96;
  std::string error;     // why the last open failed
  bool escaped = false;  // the last receive was ended with Esc
  std::chrono::steady_clock::time_point keyLookAt{};  // terminal last polled
  // A serial device.
  int fd = -1;
  std::string device;
  bool hungUp = false;  // the other end went away: nothing more goes or comes
  std::chrono::steady_clock::time_point lineFreeAt{};
  // The simulated board.
  std::unique_ptr<Board> board;
  HostUart uart;
  BoardOptions boardOptions;
  bool normalModeJumper = false;  // the mode jumper (or JUMPER=NORMAL)
  std::string statePath;          // empty: BOARDSIM.DAT beside the program
  std::string romPath;            // empty: BOOTROM.DCD beside the program
  // Time of the simulated board. In interactive use (realTime, set at
  // open) the user's program is paced to the wall clock while it runs
  // (programRuns); everything else runs as fast as the host allows.
  bool realTime = false;
  bool programRuns = false;
  std::chrono::steady_clock::time_point paceWall{};
  uint64_t paceCycle = 0;
  uint64_t pollQuantum = 0;  // E cycles a fruitless byte waiting lets pass
  // A fault on the simulated line (link/line_fault.h): the byte sent as
  // number faultAtByte (counting from 0 in sentBytes) arrives with its
  // lowest bit flipped, or is lost with faultDrops. -1: a clean line.
  uint64_t sentBytes = 0;
  int64_t faultAtByte = -1;
  bool faultDrops = false;
  ~SerialLink();
};

// The link record of the workbench (made on first use).
SerialLink& serialLink(Workbench& wb);

// Open port: (re)opens the port of the settings at speed code 4 or 7.
// On failure message line 5 says why (also in serialLink(wb).error).
bool openPort(Workbench& wb, int speedCode);
// Whether a received byte can be read now.
bool byteWaiting(Workbench& wb);
// Waits at most limitMs for a byte. False on timeout or Esc (then
// serialLink(wb).escaped is set); the value is then 0.
bool receiveByte(Workbench& wb, uint8_t& value, int limitMs = kReceiveLimitMs);
// Two receive byte, high byte first; false if either fails.
bool receiveWord(Workbench& wb, uint16_t& value, int limitMs = kReceiveLimitMs);
// Sends one byte; returns when the transmitter has taken it (the byte
// before it has gone out), like the PC's UART.
void sendByte(Workbench& wb, uint8_t value);
// High byte, then low byte.
void sendWord(Workbench& wb, uint16_t value);
// The host's pause of ms milliseconds; on the simulated board the board
// runs meanwhile.
void pauseMs(Workbench& wb, int ms);
// The message for a failed receive: "Abbruch mit Esc" or "Board
// antwortet nicht".
std::string receiveFailure(const Workbench& wb);

// Whether the open port is the simulated board; its reset button.
bool portIsSimulated(Workbench& wb);
void resetSimulatedBoard(Workbench& wb);
// The user's program runs on the board from now on (true), or the board's
// command interpreter has it again (false). On the simulated board in
// interactive use only a running program is paced to real time.
void setProgramRuns(Workbench& wb, bool runs);
// Lets the simulated board finish what it does on its own (EEPROM and
// CONFIG programming, the 28C256's write cycles, the bytes still on the
// line) and saves its state; done before the board is put away.
void finishBoardWork(Workbench& wb);

// The divisor for a speed code and SPEED; 0 if SPEED gives none.
unsigned portDivisor(int speedCode, int32_t speed);
// The device for the settings' COM and PORT ("" for COM = 0 without
// PORT, "SIM" for the simulated board).
std::string portDevice(uint8_t com, const std::string& port);
