#include "monitor/source_debug.h"

#include <cstdio>
#include <filesystem>

#include "platform/files.h"

namespace {

// A breakpoint found again in new debug information of the same code
// file, by its line or name; nothing if that has gone.
std::optional<uint16_t> addressAgain(const DebugInfo& info,
                                     const LineBreakpoint& p) {
  if (p.line > 0) return lineAddress(info, 1, p.line);
  return addressOfName(info, p.name);
}

// The code file's bytes, and the line records outside them dropped: the
// host writes its trap byte at line starts, and a damaged or foreign
// NAME.DSY must not make it write into registers, data or another
// program. Without a readable code file nothing is kept.
void takeCode(SourceDebug& d, const std::string& codeName) {
  DebugInfo& info = *d.info;
  d.code.clear();
  uint8_t header[4] = {};
  FileHandle f(openForReading(codeName));
  if (!f || std::fread(header, 1, 4, f.get()) != 4 ||
      std::fseek(f.get(), 128, SEEK_SET) != 0) {
    info.lines.clear();
    return;
  }
  d.codeStart = static_cast<uint16_t>(header[0] | header[1] << 8);
  const uint16_t count = static_cast<uint16_t>(header[2] | header[3] << 8);
  d.code.resize(count);
  d.code.resize(std::fread(d.code.data(), 1, count, f.get()));
  std::erase_if(info.lines, [&](const DebugLine& l) {
    return static_cast<uint16_t>(l.address - d.codeStart) >= d.code.size();
  });
}

}  // namespace

void loadSourceDebug(SourceDebug& d, const std::string& codeName) {
  const bool same = d.codeName == codeName;
  d.codeName = codeName;
  d.info = readDebugInfo(codeName);
  if (d.info) takeCode(d, codeName);
  d.texts.clear();
  d.changedTexts.clear();
  d.hostStop.reset();
  for (std::optional<LineBreakpoint>& p : d.breakpoints) {
    std::optional<uint16_t> a;
    if (p && same && d.info) a = addressAgain(*d.info, *p);
    if (a)
      p->address = *a;
    else
      p.reset();
  }
}

void dropSourceDebug(SourceDebug& d) {
  d.info.reset();
  d.code.clear();
  d.hostStop.reset();
  for (std::optional<LineBreakpoint>& p : d.breakpoints) p.reset();
}

std::optional<uint8_t> codeByteAt(const SourceDebug& d, uint16_t address) {
  uint16_t offset = static_cast<uint16_t>(address - d.codeStart);
  if (offset >= d.code.size()) return std::nullopt;
  return d.code[offset];
}

const DebugLine* lineHolding(const DebugInfo& info, uint16_t address) {
  if (const DebugLine* l = lineStartingAt(info, address)) return l;
  const DebugLine* best = nullptr;
  for (const DebugLine& l : info.lines)
    if (l.address < address && (!best || l.address > best->address)) best = &l;
  return best;
}

namespace {

// A relative path is as the translator opened it: from the folder it ran
// in, which is also where the code file usually lies.
std::string findSource(const SourceDebug& d, const std::string& path) {
  if (isReadableFile(resolveExisting(path)) ||
      std::filesystem::path(path).is_absolute())
    return resolveExisting(path);
  return resolveExisting(directoryOf(d.codeName) + path);
}

// The lines of a text file as the translators read it: carriage return
// ends a line, and so does a line feed that does not follow one; Ctrl-Z
// ends the text; a tab is shown as blanks to the next multiple of 8.
// The longest source the Monitor reads, and the part of a line it keeps
// (a line is shown on one screen row).
constexpr long kSourceBytes = 4 << 20;
constexpr size_t kShownColumns = 79;

// Only a plain file is read (a path of a damaged NAME.DSY could name a
// device or a pipe that never ends), and at most kSourceBytes of it; no
// lines at all if it cannot be read.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::error_code e;
  if (!std::filesystem::is_regular_file(path, e)) return lines;
  FileHandle f(openForReading(path));
  if (!f) return lines;
  std::string line;
  int c, prev = 0;
  for (long n = 0;
       n < kSourceBytes && (c = std::fgetc(f.get())) != EOF && c != 26;
       ++n, prev = c) {
    if (c == '\r' || (c == '\n' && prev != '\r')) {
      lines.push_back(line);
      line.clear();
    } else if (line.size() >= kShownColumns) {
      continue;  // the rest of a long line is not shown
    } else if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else if (c != '\n') {
      line += static_cast<char>(c);
    }
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

std::string sourceLineShown(SourceDebug& d, int file, int line) {
  std::string path = d.info ? sourcePath(*d.info, file) : std::string();
  auto known = d.texts.find(file);
  if (known == d.texts.end()) {
    std::string found = findSource(d, path);
    known = d.texts.emplace(file, readLines(found)).first;
    std::error_code e1, e2;
    auto written = std::filesystem::last_write_time(found, e1);
    auto code = std::filesystem::last_write_time(d.codeName, e2);
    if (!e1 && !e2 && written > code) d.changedTexts.insert(file);
  }
  std::string number = std::to_string(line);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  std::string shown =
      std::filesystem::path(path).filename().string() + " " + number + ": ";
  const std::vector<std::string>& text = known->second;
  if (text.empty()) {
    shown += "(Quelltext nicht lesbar)";
  } else {
    if (d.changedTexts.count(file)) shown += "(ge\x84ndert) ";
    if (line >= 1 && static_cast<size_t>(line) <= text.size())
      shown += text[line - 1];
  }
  if (shown.size() > kShownColumns) shown.resize(kShownColumns);
  return shown;
}
