// The Monitor's Z with the program's debug information: before an
// instruction the name of its address and the source line it begins, and
// in its operand the names of the addresses it uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/disassembler.h"

struct BoardSession;
struct DebugInfo;
struct HostService;
struct SourceDebug;

// The operand with each address that has a name shown by that name
// ("JSR WRCHR", "BRSET FLAGS $01 LOOP"); immediate values and indexed
// offsets stay numbers.
std::string namedOperand(const DisassemblyLine& line, const DebugInfo& info);

// The lines Z writes for one instruction: without debug information the
// instruction's line alone, as always; with it first "NAME:" if the
// address has a name, then the source line that begins there (of any
// source file), then the instruction with the names in its operand.
std::vector<std::string> listingLines(SourceDebug& d,
                                      const DisassemblyLine& line);

// Z: `count` rows from the current address, read from the board: without
// debug information `count` instructions, with it as many instructions
// as fit with their name and source lines (one at least); the current
// address ends behind the last. The pause check is made after every line
// written, so Esc ends the listing at any line.
void listInstructions(const BoardSession& b, HostService& h, int count);
