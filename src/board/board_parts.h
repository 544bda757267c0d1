// What the parts of the board tell each other: the memory map, the
// register block and the peripherals. Each peripheral brings its state up
// to a given cycle (sync) and names the cycle of its next event.
#pragma once
#include <cstdint>

#include "board/board.h"

// Memory map (board_memory.cpp).
void mapMemory(Board& b);
uint8_t busRead(void* ctx, uint16_t addr);
void busWrite(void* ctx, uint16_t addr, uint8_t value);
uint8_t readMapped(Board& b, uint16_t addr);
void writeMapped(Board& b, uint16_t addr, uint8_t value);

// Register block (board_registers.cpp).
uint8_t readRegister(Board& b, uint8_t offset);
void writeRegister(Board& b, uint8_t offset, uint8_t value);
void resetRegisters(Board& b);
// Bits that normal modes let software change only in the first 64 E
// cycles after reset.
bool timeProtectedOpen(const Board& b);

// Timer, RTI, pulse accumulator and COP (board_timer.cpp).
void resetTimer(Board& b);
void syncTimer(Board& b, uint64_t t);
uint64_t nextTimerEvent(const Board& b);
uint16_t counterAt(const Board& b, uint64_t t);
void rescheduleCompares(Board& b, uint64_t t);
void setPrescaler(Board& b, uint32_t prescale, uint64_t t);
void writeTimerFlags(Board& b, uint8_t offset, uint8_t value);
void forceCompares(Board& b, uint8_t mask);
void portAEdges(Board& b, uint8_t before, uint8_t after, uint64_t t);
void writePactl(Board& b, uint8_t value, uint64_t t);
uint8_t readPacnt(Board& b, uint64_t t);
void writePacnt(Board& b, uint8_t value, uint64_t t);
bool copEnabled(const Board& b);
uint64_t copPeriod(const Board& b);
// When the COP times out: its period (at the current CR1:CR0) after it
// was last cleared.
uint64_t copDeadline(const Board& b);
void serviceCop(Board& b, uint8_t value, uint64_t t);

// SCI (board_sci.cpp).
void resetSci(Board& b);
void syncSci(Board& b, uint64_t t);
uint64_t nextSciEvent(const Board& b);
uint8_t readSci(Board& b, uint8_t offset, uint64_t t);
void writeSci(Board& b, uint8_t offset, uint8_t value, uint64_t t);
bool sciInterrupt(const Board& b);

// SPI (board_spi.cpp): a master with nothing attached; MISO reads high.
void syncSpi(Board& b, uint64_t t);
uint64_t nextSpiEvent(const Board& b);
uint8_t readSpi(Board& b, uint8_t offset, uint64_t t);
void writeSpi(Board& b, uint8_t offset, uint8_t value, uint64_t t);

// Internal EEPROM and CONFIG (board_eeprom.cpp).
void resetEeprom(Board& b);
uint8_t readEeprom(Board& b, uint16_t addr);
void latchEeprom(Board& b, uint16_t addr, uint8_t value);
void writePprog(Board& b, uint8_t value, uint64_t t);
uint64_t eepromProgramCycles(const Board& b);

// External 28C256 (board_28c256.cpp).
void resetChip(Board& b);
uint8_t readChip(Board& b, uint16_t addr, uint64_t t);
void writeChip(Board& b, uint16_t addr, uint8_t value, uint64_t t);
bool chipBusy(Board& b, uint64_t t);

// A/D converter (board_adc.cpp).
void startConversion(Board& b, uint8_t adctl, uint64_t t);
uint8_t readAdc(Board& b, uint8_t offset, uint64_t t);

// Interrupts (board.cpp): recomputes the core's request fields.
void updateInterrupts(Board& b);
// Brings every peripheral up to cycle t and lets the core's current
// slice end no later than the next event.
void syncPeripherals(Board& b, uint64_t t);
void limitSlice(Board& b);
