#include "translators/common/source_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/screen.h"

namespace {

// Cuts the text at its end mark and gives every line feed that does not
// follow a carriage return one in front, in place.
void prepareInPlace(std::string& text) {
  // A Ctrl-Z ends the text, and so does a character 0 (it reads as the
  // end anyway).
  size_t end = std::min(text.find(static_cast<char>(kCtrlZ)), text.find('\0'));
  if (end != std::string::npos) text.resize(end);
  // Count them eight bytes at a time: a word without a line feed costs a
  // few operations, and only its line feeds are looked at one by one.
  size_t lone = 0;
  const char* d = text.data();
  size_t n = text.size(), i = 0;
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes << 7;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, d + i, 8);
    uint64_t x = w ^ (kOnes * kLf);
    uint64_t found = (x - kOnes) & ~x & kHighs;
    while (found) {
      size_t j = i + static_cast<size_t>(__builtin_ctzll(found) / 8);
      if (d[j] == kLf && (j == 0 || d[j - 1] != kCr)) ++lone;
      found &= found - 1;
    }
  }
  for (; i < n; ++i)
    if (d[i] == kLf && (i == 0 || d[i - 1] != kCr)) ++lone;
  if (lone == 0) return;
  std::string out;
  out.reserve(text.size() + lone);
  char prev = 0;
  for (char c : text) {
    if (c == kLf && prev != kCr) out.push_back(static_cast<char>(kCr));
    out.push_back(c);
    prev = c;
  }
  text = std::move(out);
}

}  // namespace

std::string prepareSourceText(std::string_view raw) {
  std::string text(raw);
  prepareInPlace(text);
  return text;
}

bool loadSourceText(const std::string& name, std::string& text) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(openForReading(name), std::fclose);
  if (!f) return false;
  // Only plain files are texts: a device or pipe could deliver without end.
  struct stat st;
  if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  text.assign(static_cast<size_t>(st.st_size), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f.get()));
  prepareInPlace(text);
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
  r.noError = true;
  clearMessages(r.errorBlock);
  resetRecentText(r);
  r.ch = ' ';
}

bool openMainFile(SourceReader& r, const std::string& name) {
  std::string text;
  if (!loadSourceText(name, text)) return false;
  startReading(r, std::move(text));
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

void beginInclude(SourceReader& r, std::string text) {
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

void lineProgress(SourceReader& r) {
  if (r.screen && r.progress) progressStep(*r.screen, *r.progress);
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
    c = t.pos < t.bytes.size() ? static_cast<uint8_t>(t.bytes[t.pos++]) : 0;
    break;
  }
  r.ch = c;
  if (c == kCr) countLineEnd(r);
}

void countLineEnd(SourceReader& r) {
  if (r.inInclude)
    ++r.includeLine;
  else
    ++r.mainLine;
  if (r.mainLine % 5 == 0) lineProgress(r);
}

void reportError(SourceReader& r, std::string_view message) {
  if (!r.noError) return;
  clearMessages(r.errorBlock);
  int line = currentLine(r);
  int wanted = line > 3 ? 4 : line;  // window lines 5 down to 6 - wanted
  // Scan backwards from the last character read, over the recent text;
  // its start counts as a line end, and the scan stops after at most
  // 501 characters (line feeds are not counted).
  const SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  size_t p = t.pos;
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
