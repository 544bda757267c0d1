// The menu entry of a translator (keys A, P and B, and the batch
// commands): the title while it runs, the translation, then either the
// report of an error or the code stored as the text's code file and the
// summary.
#pragma once
#include <optional>
#include <string_view>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "shell/message_lines.h"

struct Workbench;

// What one translator hands back to the menu entry.
struct Translation {
  bool translated = false;  // no error: `image` holds the code
  CodeImage image;
  // Written as NAME.DSY beside the code file; removed when no code file
  // is written.
  DebugInfo debug;
  // The report: the error, or the summary once the code file is written.
  MessageLines messages;
  MessageLines unwritten;  // the report if the code file cannot be written
  std::optional<int16_t> editLine;  // where the Editor opens the text now
  // After a failure: the current code file is given up (codeValid
  // cleared), so that X and S ask for one. Left false, the file shown on
  // the main page stays the current one.
  bool dropCode = false;
};

// Shows "<title>: <text file>", translates, and reports; the code is
// stored as the text's code file only if the translation succeeded, its
// debug information beside it.
void runTranslation(Workbench& wb, std::string_view title,
                    Translation (*translate)(Workbench&));
