// The board of `boardsim`: made from the options, with the boot ROM from
// the program's directory, the state file and the --load code files.
#pragma once
#include <memory>
#include <string>

#include "board/board.h"
#include "tools/boardsim/boardsim_options.h"

// Null with a message if a file cannot be used. needRom: without the boot
// ROM the board cannot start in bootstrap mode.
std::unique_ptr<Board> makeBoardsimBoard(const BoardsimOptions& o,
                                         const std::string& programDir,
                                         bool needRom, std::string& error);
// Puts a code file into memory at its start address (the storage itself:
// RAM, external memory of either kind, internal EEPROM). Returns the
// start address in `start`. A runtime system that uses its top page
// brings it along (SYS6811H.DCD beside it).
bool loadCodeFile(Board& b, const std::string& path, uint16_t& start,
                  std::string& error);
// Writes the state file if one is named and the state changed.
bool saveIfChanged(Board& b, const std::string& path, std::string& error);
