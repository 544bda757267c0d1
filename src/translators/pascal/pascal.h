// The Pascal compiler: menu key P and `workbench pascal FILE`.
#pragma once
#include <cstdint>
#include <string>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "shell/message_lines.h"

struct Workbench;
struct ScreenGrid;
struct ProgressPath;

// What one compilation gives.
struct PascalResult {
  bool opened = false;   // the text file could be read
  bool noError = false;  // compiled without error: `image` holds the code
  CodeImage image;
  DebugInfo debug;          // with the code: its lines, routines, variables
  MessageLines errorBlock;  // after an error: heading, source lines, message
  int errorLine = 0;        // main line number of the error
};

struct PascalOptions {
  uint16_t code = 0xA000;        // start address of the program
  uint16_t runtime = 0x8000;     // base of the runtime entry table
  ScreenGrid* screen = nullptr;  // progress indicator, if any
  ProgressPath* progress = nullptr;
  bool includeFiles = true;  // false: {$I name } finds no file
};

// Compiles the text file (include files are found as written or beside
// it).
PascalResult compilePascalFile(const std::string& name, const PascalOptions& o);
// Compiles a text held in memory; include names are opened as written.
PascalResult compilePascalText(const std::string& text, const PascalOptions& o);

// Compiles wb.files.textName, writes the code file beside it and reports
// in wb.messages; after an error the error window stands in the message
// lines and editLine is the error's line.
void runPascal(Workbench& wb);
