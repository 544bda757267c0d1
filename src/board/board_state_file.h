// Where the board keeps what survives switching it off: the internal
// EEPROM, the CONFIG EEPROM cell and the 28C256. The file (layout in
// docs/board.md) is written whole, through a temporary file and a
// rename, so that a crash cannot leave half of it.
#pragma once
#include <string>

#include "board/board.h"

// Loads the state if the file exists. False with a German message if it
// exists but cannot be read or is no board state file; the board is then
// left as it was.
bool loadBoardState(Board& b, const std::string& path, std::string& error);
// Writes the state; false with a German message on failure.
bool saveBoardState(Board& b, const std::string& path, std::string& error);
