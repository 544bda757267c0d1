#include "translators/common/source_reader.h"

#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "platform/screen.h"

std::string prepareSourceText(std::string_view raw) {
  size_t end = raw.find(static_cast<char>(kCtrlZ));
  if (end != std::string_view::npos) raw = raw.substr(0, end);
  std::string text;
  text.reserve(raw.size() + raw.size() / 32);
  char prev = 0;
  for (char c : raw) {
    if (c == kLf && prev != kCr) text.push_back(static_cast<char>(kCr));
    text.push_back(c);
    prev = c;
  }
  return text;
}

bool loadSourceText(const std::string& name, std::string& text) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(openForReading(name), std::fclose);
  if (!f) return false;
  std::string raw;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) raw.append(buf, n);
  text = prepareSourceText(raw);
  return true;
}

void resetRecentText(SourceReader& r) {
  r.recent.fill(' ');
  r.recent[0] = kCr;
  r.writePos = 1;
  r.stored = 0;
}

void startReading(SourceReader& r, std::string text) {
  r.mainFile.bytes = std::move(text);
  r.mainFile.pos = 0;
  r.includeFile = SourceText{};
  r.inInclude = false;
  r.mainLine = 1;
  r.includeLine = 1;
  r.noError = true;
  r.endStored = false;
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

void endInclude(SourceReader& r) {
  r.inInclude = false;
  r.includeFile = SourceText{};
  resetRecentText(r);
}

void lineProgress(SourceReader& r) {
  if (r.screen && r.progress) progressStep(*r.screen, *r.progress);
}

void reportError(SourceReader& r, std::string_view message) {
  if (!r.noError) return;
  clearMessages(r.errorBlock);
  int line = currentLine(r);
  int wanted = line > 3 ? 4 : line;  // window lines 5 down to 6 - wanted
  // Scan backwards from the last character stored, over what was stored
  // since the last reset (and the line end put there by the reset); never
  // more than one full turn of the recent text.
  int p = r.writePos;
  int budget = r.stored < kRecentSize ? r.stored + 1 : kRecentSize;
  for (int k = 0; k < wanted && budget > 0; ++k) {
    std::string text;
    for (;;) {
      if (budget == 0) break;
      p = p == 0 ? kRecentSize - 1 : p - 1;
      --budget;
      uint8_t c = r.recent[p];
      if (c == kCr) break;
      if (c != 0) text.push_back(static_cast<char>(c));
    }
    std::string shown(text.rbegin(), text.rend());
    if (shown.size() > 75) shown.resize(75);
    r.errorBlock.line[4 - k] = shown;
  }
  std::string heading =
      r.inInclude ? "Fehler in Zeile (Include): " + std::to_string(line)
                  : "Fehler in Zeile : " + std::to_string(line);
  setMessage(r.errorBlock, 1, heading);
  setMessage(r.errorBlock, 6, message);
  r.noError = false;
}
