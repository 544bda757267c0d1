// Text files as the Editor reads and writes them: CP437 bytes, lines
// ended by CR LF (LF alone and CR alone are read as line ends too), a
// Ctrl-Z ends the text.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// All lines of the file, of any length. A line end at the very end does
// not start another line; an empty file has no lines. What follows the
// end of the text (the Ctrl-Z and every byte after it) goes to `rest` if
// given.
std::vector<std::string> readTextLines(FILE* f, std::string* rest = nullptr);

// Writes the lines, each followed by CR LF, then `rest` unchanged, as the
// whole content of
// `path`, through the host layer's file replacement (writeWholeFile) with
// everything kept: only a plain file the user may write is written, and it
// keeps its access rights, owner, group and further names (hard links);
// the content is on the disk before it takes the file's place. A symbolic
// link is followed. No temporary file is left behind, also when a signal
// ends the program.
bool writeTextFile(const std::string& path,
                   const std::vector<std::string>& lines,
                   const std::string& rest = {});

// What a file on disk was when the Editor read it, to see whether it was
// changed or replaced since.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified = {};
};
FileStamp stampOf(const std::string& path);
FileStamp stampOf(FILE* f);
// Whether the file at `now` is another one or another content than the
// one stamped; a file that is gone counts as unchanged (nothing on disk
// would be lost by writing it).
bool changedSince(const FileStamp& then, const FileStamp& now);

// A name without "." in its last component gets ".DTX".
std::string withDefaultExtension(const std::string& name);
