// The one-pass 68HC11 assembler: the standalone run of menu key A and of
// `workbench asm FILE`, and the block entry that the Pascal and Basic
// compilers call for their inline ASSEMBLER ... ENDASS parts.
#pragma once
#include <cstdint>

struct Workbench;
struct SourceReader;
struct NameTable;
struct FixupList;
struct CodeImage;
struct Printer;
struct Console;
struct DebugInfo;

// Which pseudo-opcodes are allowed, and whether Basic type marks ($ % :)
// belong to names.
enum class AsmMode : uint8_t { standalone, pascalBlock, basicBlock };

// Where listing lines are printed and where a waiting key is read at the
// end of each listed line; either may be null (no listing, no keys).
struct AsmOutput {
  Printer* printer = nullptr;
  Console* console = nullptr;
  // Gets a line record (file `debugFile`) for each line whose code begins
  // with an instruction; null: none are kept.
  DebugInfo* debug = nullptr;
  int debugFile = 1;
};

// Assembles lines from the reader until noError is false, `stop` is set
// (END or the end of the text) or ENDASS ends a block. Each line starts
// by reading its first character, so the caller leaves the reader on the
// line end before the first line (the Pascal compiler has read the line
// end after ASSEMBLER; the Basic compiler's current character is the one
// after it). After the call the current character is the line end of the
// last line processed (for a block: of the ENDASS line).
//
// Labels of the block are entered into `labels` (kind 42); forward
// references go to `fixups`, which the caller resolves (resolveFixups)
// against `labels` when it is done. Code goes to `image` at `loc`; VS and
// RMB take addresses from `varCounter`.
void assembleBlock(AsmMode mode, bool& stop, bool& listingOn,
                   SourceReader& reader, NameTable& labels, FixupList& fixups,
                   CodeImage& image, uint16_t& loc, uint16_t& varCounter,
                   const AsmOutput& out = {});

// The standalone run on wb.files.textName: writes the code file beside
// the text and reports in wb.messages; after an error sets editLine and
// clears codeValid.
void runAssembler(Workbench& wb);
