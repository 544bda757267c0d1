// What the Monitor knows of the source of the program on the board: the
// debug information (NAME.DSY) of the code file the Monitor or X last
// loaded, and the source lines it has read for showing them.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image/debug_info.h"

struct SourceDebug {
  std::string codeName;           // the code file last loaded
  std::optional<DebugInfo> info;  // its NAME.DSY; none: the features are off
  // The lines of the source files read so far, by file number (an
  // unreadable file has none).
  std::map<int, std::vector<std::string>> texts;
};

// Takes the debug information of the code file now on the board: its
// NAME.DSY, or none if that is missing (the source-level commands are off
// then). The source texts are read again when next shown.
void loadSourceDebug(SourceDebug& d, const std::string& codeName);

// Line `line` of source file n as the Monitor shows it: the file's name
// without its folder, the number, ": " and the text ("SUMME.PAS  13: x :=
// 1"); the text is empty if the file cannot be read.
std::string sourceLineShown(SourceDebug& d, int file, int line);
