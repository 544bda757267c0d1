// The simulated board as the serial port's other end (PORT=SIM).
#pragma once
#include <cstdint>
#include <string>

struct SerialLink;
struct Workbench;

// Creates the board (or keeps the running one if crystal, memory and
// jumper are unchanged) and sets the host's rate. False with
// link.error set if the boot ROM cannot be loaded.
bool simOpen(Workbench& wb, SerialLink& link, unsigned divisor);
bool simByteWaiting(SerialLink& link);
// 0: a byte, 1: time limit, 2: Esc (checked through escape()).
int simReceive(SerialLink& link, uint8_t& value, int limitMs,
               bool (*escape)(void*), void* escapeCtx);
void simSend(SerialLink& link, uint8_t value);
void simPause(SerialLink& link, int ms);
// Brings the board up to the present and saves its state if it changed.
void simAdvanceTo(SerialLink& link, uint64_t cycle);
// The user's program runs (paced in interactive use) or not.
void simProgramRuns(SerialLink& link, bool runs);
// Runs the board until it has finished writing its EEPROM, CONFIG and
// 28C256 and taken the bytes on its line, and saves its state.
void simFinishWork(SerialLink& link);
