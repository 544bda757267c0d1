// CONFIG register programming (menu key C): the CONFIG loader
// (CONFIGF1.DCD) goes to the 68HC11's bootstrap loader with the new value
// as its second byte; the loader writes the register, which takes effect
// at the board's next reset. The board answers nothing.
#pragma once
#include <cstdint>
#include <string>

struct Workbench;

void programConfig(Workbench& wb);

// The value typed for CONFIG: not empty, hex digits only (folded to upper
// case), at most $FF. False for anything else.
bool configValue(const std::string& text, uint8_t& value);
