// The standalone run's assembling step on a reader that is ready, for
// the menu entry, tests, the fuzz target and the benchmark.
#pragma once
#include <string>

#include "image/code_image.h"
#include "translators/assembler/assembler.h"
#include "translators/common/source_reader.h"

// Assembles the whole text into a new image (start address 0 unless ORG
// sets it), resolves the fixups and, when the listing is on at the end,
// prints the symbol listing. Returns true if the code is complete.
// Otherwise either r.noError is false (the error window is in
// r.errorBlock) or `message` holds the fixup failure.
bool assembleProgram(SourceReader& r, CodeImage& img, std::string& message,
                     const AsmOutput& out = {});
