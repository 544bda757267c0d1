// Board start-up and code transfer: the boot block through the 68HC11's
// bootstrap loader, the runtime system with the monitor, and the load
// protocol that carries every code image to the board:
//   set address  0x00, address (16 bits, high byte first)
//   data         0x01, 0x80, 128 bytes from the current address on
//   start        0x06: run the code at the address last set
// The board answers nothing in this protocol.
#pragma once
#include <cstdint>

struct CodeImage;
struct Workbench;

enum class ProgressStyle : uint8_t {
  Indicator,  // a progress step of the message box per block
  Toggle,     // "#" alternating between two columns at the cursor
};

struct Transfer {
  ProgressStyle style = ProgressStyle::Indicator;
  bool phase = false;  // of the toggle
};

// The load protocol's commands.
void sendSetAddress(Workbench& wb, uint16_t address);
void sendStart(Workbench& wb, uint16_t address);  // set address, then start

// Sends the image with the load protocol from its start address: whole
// blocks as four data commands, the last block as many as its used bytes
// need (the last one with the code file's filler). With start, the image
// is then started at its start address.
void sendCodeImage(Workbench& wb, const CodeImage& image, bool start,
                   Transfer& transfer);

// Starts the board: the boot block at 1200 baud (or nothing, if the
// board's software answers as already running), its answer at 9600 baud,
// then the runtime system (RAM boards) or its start at $8000 (EEPROM
// boards). Failures set the message lines. Afterwards the port is open
// at the working speed and the board's next byte is the runtime system's
// "ready".
bool startBoard(Workbench& wb);
