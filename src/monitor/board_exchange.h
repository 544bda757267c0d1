// The Monitor's short exchanges with the monitor code on the board. Every
// answer is awaited with a limit and can be given up with Esc; a failure
// sets h.failed (the loop then ends) and message line 3 says why.
#pragma once
#include <cstdint>
#include <string>

#include "monitor/disassembler.h"
#include "monitor/host_service.h"

struct BoardSession;
struct Console;
struct SerialLink;

struct UserRegisters {
  uint16_t pc = 0, d = 0, x = 0, y = 0, s = 0;
  uint8_t ccr = 0;
};

// Waits at most limitMs for a byte without looking at the keyboard: the
// keys typed meanwhile stay queued (Esc does not end this wait).
bool receiveKeepingKeys(SerialLink& link, Console& con, uint8_t& v,
                        int limitMs);
// False (and v = 0) once the board has failed to answer.
bool awaitByte(const BoardSession& b, HostService& h, uint8_t& v);
bool awaitWord(const BoardSession& b, HostService& h, uint16_t& v);
// Set pointer, address: the board's memory pointer.
void setBoardPointer(SerialLink& link, uint16_t address);
// Read byte: read, 1, one byte back; address moves on by one.
uint8_t readBoardByte(const BoardSession& b, HostService& h, uint16_t& address);
// Send registers: PC, D, X, Y, S, CCR (the board's pointer becomes the PC).
bool readUserRegisters(const BoardSession& b, HostService& h, UserRegisters& r);
// Set registers, D, X, Y, S, CCR.
void writeUserRegisters(SerialLink& link, const UserRegisters& r);
// Disassembles the instruction at address from board memory through read
// byte; address ends behind the instruction. Its fields, and the line as
// printed.
DisassemblyLine boardDisassembly(const BoardSession& b, HostService& h,
                                 uint16_t& address);
std::string boardInstruction(const BoardSession& b, HostService& h,
                             uint16_t& address);
