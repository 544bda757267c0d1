// Text files as the Editor reads and writes them: CP437 bytes, lines
// ended by CR LF (LF alone and CR alone are read as line ends too), a
// Ctrl-Z ends the text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// All lines of the file, of any length. A line end at the very end does
// not start another line; an empty file has no lines.
std::vector<std::string> readTextLines(FILE* f);

// Writes the lines, each followed by CR LF, to a new file beside `path`
// and renames it over `path` once it is complete, so that an existing
// file stays untouched when anything fails. A symbolic link is followed;
// an existing file keeps its access rights.
bool writeTextFile(const std::string& path,
                   const std::vector<std::string>& lines);

// A name without "." in its last component gets ".DTX".
std::string withDefaultExtension(const std::string& name);
