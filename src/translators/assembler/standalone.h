// The standalone run's assembling step on a reader that is ready, for
// the menu entry, tests, the fuzz target and the benchmark.
#pragma once
#include <string>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "translators/assembler/assembler.h"
#include "translators/common/source_reader.h"

// Assembles the whole text into a new image (start address 0 unless ORG
// sets it), resolves the fixups and, when the listing is on at the end,
// prints the symbol listing. Returns true if the code is complete.
// Otherwise either r.noError is false (the error window is in
// r.errorBlock) or `message` holds the fixup failure. With out.debug set,
// the line and include file records go there as the text is read, and
// at the end, for complete code, a name record for every label and EQU
// name with its final value. (The main file's record is the caller's:
// the reader does not know its path.)
bool assembleProgram(SourceReader& r, CodeImage& img, std::string& message,
                     const AsmOutput& out = {});
