// The source reader that all three translators read their text through,
// and the first-error report with its six-line error window.
//
// Loading cuts a text at the first Ctrl-Z (or character 0) and puts a
// carriage return in front of every line feed that does not follow one, so
// texts written with LF line ends read exactly like CR LF texts (same
// characters, same line numbers).
//
// The main file is read in pieces of whole lines while it is translated:
// the memory a run takes stays small, and the text it reads stays in the
// cache. Include files and texts from memory are held whole.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "shell/message_lines.h"

struct ScreenGrid;

constexpr uint8_t kCr = 13, kLf = 10, kCtrlZ = 26;
constexpr int kRecentSize = 501;

// One text being read: the part of it in memory, the position of the next
// character in that part, and where the recent text (what the error window
// may show) begins in it. A text being read from its file holds whole
// lines (a piece ends at a line end or at the end of the text) and, behind
// the next character, at least the recent text that the error window can
// reach; `base` is the offset in the text of its first character.
struct SourceText {
  std::string bytes;
  size_t pos = 0;
  size_t windowStart = 0;
  size_t base = 0;
  FileHandle file;   // null once the file is through
  std::string rest;  // read from the file, not yet in bytes: part of a line
  char lastRaw = 0;  // the last character of the file put into bytes
};

// Offset in the whole text of the next character to be read.
inline size_t textOffset(const SourceText& t) { return t.base + t.pos; }
// For a text read from its file, once every character in memory has been
// read (pos at the end of bytes): takes the next piece into bytes. False
// at the end of the text.
bool loadMoreText(SourceText& t);

struct SourceReader {
  uint8_t ch = 0;  // character last delivered; 0: text ended or run stopped
  SourceText mainFile;
  SourceText includeFile;
  bool inInclude = false;
  // Line numbers: 1 + carriage returns read. Kept wider than 16 bits so
  // that long generated texts report the right line.
  int mainLine = 1;
  int includeLine = 1;
  MessageLines errorBlock;  // heading, four source lines, message
  // The main file's line of the first error, for the editor: the line
  // the error is reported in, or for an error in an include file the line
  // that includes it (includeFromLine, noted when the include begins).
  int errorLine = 0;
  int includeFromLine = 0;
  int includesBegun = 0;  // include files begun so far (to tell them apart)
  bool noError = true;
  std::string mainDir;               // directory of the main file, with '/'
  ScreenGrid* screen = nullptr;      // where the progress indicator moves,
  ProgressPath* progress = nullptr;  // or null for no indicator
};

// Reads a text file as a whole, as the reader sees it (see the top of this
// file). Returns false if the file cannot be opened.
bool loadSourceText(const std::string& name, std::string& text);
// Prepares a loaded text in the same way (for texts from memory).
std::string prepareSourceText(std::string_view raw);

// Starts a run on a text: main line 1, noError true, not in include, the
// recent text reset. The current character is set to a blank.
void startReading(SourceReader& r, std::string text);
// startReading on the file, which is then read piece by piece; remembers
// the file's directory for include files. False (and nothing changed) if
// it cannot be opened.
bool openMainFile(SourceReader& r, const std::string& name);
// Opens an include file: the name as written (case-insensitive match as
// for every file), else the same name beside the main file. On success:
// in include, include line 1, recent text reset. The next read delivers
// the include file's first character. False if it cannot be opened.
bool openIncludeFile(SourceReader& r, const std::string& name);
// Finds and loads an include file as openIncludeFile does, without
// switching the reader to it.
bool loadIncludeText(const SourceReader& r, const std::string& name,
                     std::string& text);
// Switches the reader to an include text already loaded.
void beginInclude(SourceReader& r, std::string text);
// Drops both texts (the end of a run).
void closeSourceFiles(SourceReader& r);

void resetRecentText(SourceReader& r);
// Records the first error of the run (later ones are ignored) and stops
// the reader: every further read delivers 0. The error is reported in the
// line of the last character read that is not a line end: a translator
// that finds an error only after it has read the line end of the line
// that holds it (a missing operand, the symbol a statement ends with)
// reports that line, and the window shows it last.
void reportError(SourceReader& r, std::string_view message);
// A point in the text: the file and the offset in it.
struct ReadMark {
  bool inInclude = false;
  int include = 0;
  size_t offset = 0;
};
// The point just before the character last delivered: after the last
// character of a symbol, while the character that follows it is current.
// (Taken before every Pascal symbol, so kept inline.)
inline ReadMark markBeforeCurrent(const SourceReader& r) {
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  size_t at = textOffset(t);
  if (r.ch != 0 && at > 0) --at;
  return {r.inInclude, r.includesBegun, at};
}
// Report error for a fault that lies before `m`, found only after more
// text was read (the type of an expression, known once the symbol after
// it has been read): reported in the line that holds the point, which the
// window shows last. A point in another file than the one being read, or
// no longer in memory, gives the plain report.
void reportErrorBefore(SourceReader& r, std::string_view message,
                       const ReadMark& m);
// Line number of the file being read (include or main).
inline int currentLine(const SourceReader& r) {
  return r.inInclude ? r.includeLine : r.mainLine;
}

// The whole algorithm of readChar; readChar itself takes the common case
// (a character of the text being read, in memory) inline.
void readCharSlow(SourceReader& r);
// What reading a carriage return does besides delivering it: counts the
// line of the file being read and moves the progress indicator on every
// fifth main line.
inline void countLineEnd(SourceReader& r) {
  if (r.inInclude)
    ++r.includeLine;
  else
    ++r.mainLine;
  if (r.screen && r.progress && r.mainLine % 5 == 0)
    progressStep(*r.screen, *r.progress);
}

// Reads the next character into r.ch: 0 after an error or at the end of
// the main text; the end of an include file goes back to the main text.
// A carriage return counts the line (and every fifth main line moves the
// progress indicator).
// (A text in memory holds no 0: loading cuts it at the first one.)
[[gnu::always_inline]] inline void readChar(SourceReader& r) {
  SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  if (r.noError && t.pos < t.bytes.size()) {
    uint8_t c = static_cast<uint8_t>(t.bytes[t.pos++]);
    r.ch = c;
    if (c == kCr) countLineEnd(r);
    return;
  }
  readCharSlow(r);
}

// The characters after the current one that the text being read holds in
// memory: at least the rest of the current line with its line end (only
// the last line of a text may lack one). A 0 follows them in memory, so a
// scan that stops at the line end or at a 0 needs no bound check. The
// current character stands right before them when it was read from the
// text. Empty (a lone 0) once reading has stopped after an error.
inline std::string_view textAhead(const SourceReader& r) {
  if (!r.noError) return std::string_view("", 0);
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  return std::string_view(t.bytes.data() + t.pos, t.bytes.size() - t.pos);
}

// Passes over the first n characters of textAhead(r), none of which may
// be a line end, and reads the one after them (readChar), so that a scan
// takes what it has looked at without a read for each character.
[[gnu::always_inline]] inline void skipAhead(SourceReader& r, size_t n) {
  SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  if (!r.noError) {
    r.ch = 0;
    return;
  }
  t.pos += n;
  if (t.pos < t.bytes.size()) {
    uint8_t c = static_cast<uint8_t>(t.bytes[t.pos++]);
    r.ch = c;
    if (c == kCr) countLineEnd(r);
    return;
  }
  readCharSlow(r);
}
