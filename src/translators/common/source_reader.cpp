#include "translators/common/source_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/screen.h"

namespace {

// Read from a file at a time.
constexpr size_t kPieceSize = 64 * 1024;
// Characters kept behind the next one when the next piece comes in. The
// error window's scan goes back over at most 500 characters and the line
// feeds among them, each of which follows a carriage return.
constexpr size_t kKeptBehind = 2 * kRecentSize + 16;

// Line feeds that do not follow a carriage return; `prev` is the character
// before d. Thirty-two bytes are compared at a time (with AVX2 where the
// machine has it), without a branch on their contents: a text with CR LF
// line ends has a line feed every few words, and branching on each of them
// costs more than the comparisons.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
size_t
countLoneLineFeeds(const char* d, size_t n, char prev) {
  using Bytes = uint8_t __attribute__((vector_size(32)));
  size_t lone = n > 0 && d[0] == kLf && prev != kCr ? 1 : 0;
  size_t i = 1;
  // The byte counters of `found` hold up to 255 before they are added up.
  while (i + 32 <= n) {
    Bytes found = {};
    for (int k = 0; k < 255 && i + 32 <= n; ++k, i += 32) {
      Bytes here, before;
      std::memcpy(&here, d + i, 32);
      std::memcpy(&before, d + i - 1, 32);
      // The comparisons give -1 in each lone line feed.
      found -= reinterpret_cast<Bytes>((here == kLf) & (before != kCr));
    }
    for (int k = 0; k < 32; ++k) lone += found[k];
  }
  for (; i < n; ++i)
    if (d[i] == kLf && d[i - 1] != kCr) ++lone;
  return lone;
}

// Gives every lone line feed in text[from..] a carriage return in front;
// `prev` is the character before text[from].
void prepareFrom(std::string& text, size_t from, char prev) {
  size_t lone =
      countLoneLineFeeds(text.data() + from, text.size() - from, prev);
  if (lone == 0) return;
  std::string out;
  out.reserve(text.size() + lone);
  out.assign(text, 0, from);
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (c == kLf && prev != kCr) out.push_back(static_cast<char>(kCr));
    out.push_back(c);
    prev = c;
  }
  text = std::move(out);
}

// Where the text ends in text[from..]: at its first Ctrl-Z or character 0
// (which reads as the end anyway), or npos.
size_t endMark(const std::string& text, size_t from) {
  size_t z = text.find(static_cast<char>(kCtrlZ), from);
  size_t zero = text.find('\0', from);
  return std::min(z, zero);
}

// Cuts the text at its end mark and gives every lone line feed a carriage
// return in front, in place.
void prepareInPlace(std::string& text) {
  size_t end = endMark(text, 0);
  if (end != std::string::npos) text.resize(end);
  prepareFrom(text, 0, 0);
}

// Only plain files are texts: a device or pipe could deliver without end.
// `size` is the file's length when it was opened.
FileHandle openTextFile(const std::string& name, size_t& size) {
  FileHandle f(openForReading(name));
  struct stat st;
  if (f && (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)))
    f.reset();
  size = f ? static_cast<size_t>(st.st_size) : 0;
  return f;
}

}  // namespace

std::string prepareSourceText(std::string_view raw) {
  std::string text(raw);
  prepareInPlace(text);
  return text;
}

bool loadSourceText(const std::string& name, std::string& text) {
  size_t size;
  FileHandle f = openTextFile(name, size);
  if (!f) return false;
  text.assign(size, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f.get()));
  prepareInPlace(text);
  return true;
}

bool loadMoreText(SourceText& t) {
  if (t.pos < t.bytes.size()) return true;
  if (!t.file && t.rest.empty()) return false;
  // What has been read goes, apart from the recent text.
  size_t keepFrom =
      std::max(t.windowStart, t.pos > kKeptBehind ? t.pos - kKeptBehind : 0);
  t.bytes.erase(0, keepFrom);
  t.base += keepFrom;
  t.pos -= keepFrom;
  t.windowStart = 0;
  // The part of a line read last time, then pieces of the file until one
  // holds a line end (a line is never cut) or the file is through.
  size_t from = t.bytes.size();
  t.bytes += t.rest;
  t.rest.clear();
  while (t.file) {
    size_t old = t.bytes.size();
    t.bytes.resize(old + kPieceSize);
    size_t n = std::fread(t.bytes.data() + old, 1, kPieceSize, t.file.get());
    t.bytes.resize(old + n);
    size_t end = endMark(t.bytes, old);
    if (end != std::string::npos) t.bytes.resize(end);
    if (n < kPieceSize || end != std::string::npos) {
      t.file.reset();
      break;
    }
    if (t.bytes.find_first_of("\r\n", old) != std::string::npos) break;
  }
  if (t.file) {
    size_t cut = t.bytes.find_last_of("\r\n") + 1;
    t.rest.assign(t.bytes, cut);
    t.bytes.resize(cut);
  }
  if (t.bytes.size() == from) return false;
  char prev = t.lastRaw;
  t.lastRaw = t.bytes.back();
  prepareFrom(t.bytes, from, prev);
  return true;
}

void resetRecentText(SourceReader& r) {
  SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  t.windowStart = t.pos;
}

void startReading(SourceReader& r, std::string text) {
  r.mainFile.bytes = std::move(text);
  r.mainFile.pos = 0;
  r.includeFile = SourceText{};
  r.inInclude = false;
  r.mainLine = 1;
  r.includeLine = 1;
  r.errorLine = 0;
  r.includeFromLine = 0;
  r.noError = true;
  clearMessages(r.errorBlock);
  resetRecentText(r);
  r.ch = ' ';
}

bool openMainFile(SourceReader& r, const std::string& name) {
  size_t size;
  FileHandle f = openTextFile(name, size);
  if (!f) return false;
  startReading(r, std::string());
  r.mainFile.file = std::move(f);
  // Room for a piece, the recent text and a line: the text stays in the
  // same memory from piece to piece.
  r.mainFile.bytes.reserve(std::min(size, kPieceSize) + kKeptBehind + 4096);
  loadMoreText(r.mainFile);
  r.mainDir = directoryOf(name);
  return true;
}

bool loadIncludeText(const SourceReader& r, const std::string& name,
                     std::string& text) {
  if (name.empty()) return false;
  if (loadSourceText(name, text)) return true;
  if (name[0] == '/' || r.mainDir.empty()) return false;
  return loadSourceText(r.mainDir + name, text);
}

namespace {

// Goes back from position p of t over the line ends read before it;
// gives the position after the last other character and lowers `line` by
// the carriage returns passed.
size_t backOverLineEnds(const SourceText& t, size_t p, int& line) {
  while (p > 0 && (t.bytes[p - 1] == kCr || t.bytes[p - 1] == kLf)) {
    if (t.bytes[p - 1] == kCr) --line;
    --p;
  }
  return p;
}

}  // namespace

void beginInclude(SourceReader& r, std::string text) {
  r.includeFromLine = r.mainLine;
  backOverLineEnds(r.mainFile, r.mainFile.pos, r.includeFromLine);
  ++r.includesBegun;
  r.includeFile.bytes = std::move(text);
  r.includeFile.pos = 0;
  r.includeFile.windowStart = 0;
  r.inInclude = true;
  r.includeLine = 1;
  resetRecentText(r);
}

bool openIncludeFile(SourceReader& r, const std::string& name) {
  std::string text;
  if (!loadIncludeText(r, name, text)) return false;
  beginInclude(r, std::move(text));
  return true;
}

void closeSourceFiles(SourceReader& r) {
  r.mainFile = SourceText{};
  r.includeFile = SourceText{};
  r.inInclude = false;
}

namespace {

void endInclude(SourceReader& r) {
  r.inInclude = false;
  r.includeFile = SourceText{};
  resetRecentText(r);
}

}  // namespace

void readCharSlow(SourceReader& r) {
  if (!r.noError) {
    r.ch = 0;
    return;
  }
  uint8_t c;
  for (;;) {
    if (r.inInclude) {
      SourceText& t = r.includeFile;
      if (t.pos < t.bytes.size()) {
        c = static_cast<uint8_t>(t.bytes[t.pos++]);
        break;
      }
      endInclude(r);
      continue;
    }
    SourceText& t = r.mainFile;
    c = loadMoreText(t) ? static_cast<uint8_t>(t.bytes[t.pos++]) : 0;
    break;
  }
  r.ch = c;
  if (c == kCr) countLineEnd(r);
}

namespace {

// Report error with the window ending at position `from` of the file being
// read, `line` being that position's line.
void reportErrorFrom(SourceReader& r, std::string_view message, size_t from,
                     int line) {
  if (!r.noError) return;
  clearMessages(r.errorBlock);
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  size_t p = backOverLineEnds(t, from, line);
  r.errorLine = r.inInclude ? r.includeFromLine : line;
  int wanted = line > 3 ? 4 : line;  // window lines 5 down to 6 - wanted
  // Scan backwards from the last character read that is no line end, over
  // the recent text; its start counts as a line end, and the scan stops
  // after at most 501 characters (line feeds are not counted).
  int budget = kRecentSize - 1;
  for (int k = 0; k < wanted; ++k) {
    if (p <= t.windowStart || budget <= 0) break;
    std::string text;
    while (p > t.windowStart && budget > 0) {
      uint8_t c = static_cast<uint8_t>(t.bytes[--p]);
      if (c == kLf) continue;
      --budget;
      if (c == kCr) break;
      text.push_back(static_cast<char>(c));
    }
    std::string shown(text.rbegin(), text.rend());
    if (shown.size() > 75) shown.resize(75);
    r.errorBlock.line[4 - k] = shown;
    if (p == t.windowStart) break;
  }
  std::string heading =
      r.inInclude ? "Fehler in Zeile (Include): " + std::to_string(line)
                  : "Fehler in Zeile : " + std::to_string(line);
  setMessage(r.errorBlock, 1, heading);
  setMessage(r.errorBlock, 6, message);
  r.noError = false;
}

}  // namespace

void reportError(SourceReader& r, std::string_view message) {
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  reportErrorFrom(r, message, t.pos, currentLine(r));
}

void reportErrorBefore(SourceReader& r, std::string_view message,
                       const ReadMark& m) {
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  size_t p = t.pos;
  int line = currentLine(r);
  bool sameFile = m.inInclude == r.inInclude &&
                  (!r.inInclude || m.include == r.includesBegun);
  if (sameFile && m.offset >= t.base + t.windowStart && m.offset < t.base + p) {
    size_t at = m.offset - t.base;
    int markLine = line;
    for (size_t q = at; q < p; ++q) markLine -= t.bytes[q] == kCr;
    int plainLine = line;
    backOverLineEnds(t, p, plainLine);
    // on the line of the plain report the window keeps all that was read
    if (markLine != plainLine) {
      p = at;
      line = markLine;
    }
  }
  reportErrorFrom(r, message, p, line);
}
