// The Basic compiler: menu key B and `workbench basic FILE`.
#pragma once
#include <cstdint>
#include <string>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "shell/message_lines.h"
#include "translators/common/name_table.h"

struct Workbench;
struct ScreenGrid;
struct ProgressPath;
struct Printer;
struct Console;

struct BasicOptions {
  uint16_t code = 0xA000;        // start address of the program
  uint16_t runtime = 0x8000;     // base of the runtime entry table
  ScreenGrid* screen = nullptr;  // progress indicator, if any
  ProgressPath* progress = nullptr;
  Printer* printer = nullptr;  // listing output (LISTP), if any
  Console* console = nullptr;  // keys read at listed assembler lines
  bool includeFiles = true;    // false: INCLUDE finds no file
};

// What one compilation gives.
struct BasicResult {
  bool opened = false;   // the text could be read
  bool noError = false;  // compiled and resolved: `image` holds the code
  CodeImage image;
  // After success the summary lines; after an error in the text the
  // error window; after a failed label reference its message in line 5.
  MessageLines messages;
  int errorLine = 0;  // main line number of an error in the text, else 0
  uint16_t nextVariable = 0;
  NameTable names;  // variables, labels and functions with their values
  DebugInfo debug;  // after success: the records of NAME.DSY
};

// Compiles the text file (include files are found as written or beside
// it).
BasicResult compileBasicFile(const std::string& name, const BasicOptions& o);
// Compiles a text held in memory.
BasicResult compileBasicText(const std::string& text, const BasicOptions& o);

// Compiles wb.files.textName, writes the code file beside it and reports
// in wb.messages; after an error the error window stands in the message
// lines, editLine is the error's line and codeValid is cleared.
void runBasic(Workbench& wb);
