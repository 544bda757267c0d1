/*
 * Writes the debug records of a program as text, reads them back and answers lookups on them.
 * Writing makes two passes over the same DebugInfo: recordsRoom adds up an upper limit, then
 * writeRecords fills a buffer of that size without checking its end, so the two must agree on the
 * form of every record. Reading goes line by line through parseRecord, which adds what it accepts
 * to the vectors and passes over the rest. The searches by address, line or name run from the
 * front, so the first match counts.
 */
#include "image/debug_info.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "platform/files.h"
#include "platform/hex_text.h"

// Compares only with the newest record, which is enough while a line emits its code in one go. A
// line that is returned to later is appended again; writeRecords then drops the repeat, and
// lineAddress finds the first one.
void addLine(DebugInfo& info, int file, int line, uint16_t address) {
  if (!info.lines.empty() && info.lines.back().file == file &&
      info.lines.back().line == line)
    return;
  info.lines.push_back({file, line, address});
}

namespace {

// The records are written straight into a buffer made large enough for
// the longest form of each, then cut to what was written: the text of a
// long program's lines is made about as fast as it is written out.
// A field of a record that is an address: four hex digits.
struct Address {
  // A type of its own so that field can tell it from a number: a bare uint16_t would be promoted
  // to int and written in decimal.
  uint16_t value;
};

struct TextOut {
  char* p;
  void field(std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  }
  // Eleven characters hold the longest int, -2147483648, so to_chars cannot run out of room and
  // ptr is the new end.
  void field(int v) { p = std::to_chars(p, p + 11, v).ptr; }
  void field(Address a) {
    // Highest digit first: $12AB is shifted by 12, 8, 4 and 0, giving $1, $12, $12A and $12AB, of
    // which the lowest four bits are the digit wanted.
    for (int shift = 12; shift >= 0; shift -= 4)
      *p++ = hexDigit(a.value >> shift);
  }
  // One record: its letter, then each field after a blank.
  template <typename... Fields>
  void record(char letter, const Fields&... fields) {
    *p++ = letter;
    ((*p++ = ' ', field(fields)), ...);
    *p++ = '\n';
  }
};

// The characters to_chars needs for v, a minus sign included: 120 passes the loop twice and gives
// 3, -5 gives 2.
size_t digits(int v) {
  size_t n = v < 0 ? 2 : 1;
  for (; v >= 10 || v <= -10; v /= 10) ++n;
  return n;
}

// The room the records take at most.
size_t recordsRoom(const DebugInfo& info) {
  constexpr size_t kNumber = 11;  // the longest int
  int maxFile = 0, maxLine = 0;
  for (const DebugLine& l : info.lines) {
    maxFile = std::max(maxFile, l.file);
    maxLine = std::max(maxLine, l.line);
  }
  // Uses the widest file and line number for every record instead of measuring each one. The 9 is
  // the letter, three blanks, four hex digits and the newline. The constants below count the fixed
  // characters of their records in the same way, so a changed record form must be changed here
  // too.
  size_t room = info.lines.size() * (digits(maxFile) + digits(maxLine) + 9);
  for (const DebugFile& f : info.files) room += f.path.size() + kNumber + 4;
  for (const DebugName& n : info.names) room += n.name.size() + 8;
  for (const DebugVariable& v : info.variables)
    room += v.type.size() + v.name.size() + kNumber + 10;
  for (const DebugEnumeration& e : info.enumerations) {
    room += e.name.size() + 3;
    for (const std::string& v : e.values) room += v.size() + 1;
  }
  return room + 8;  // the S record
}

// Writes the records from `to` on; gives their end.
char* writeRecords(const DebugInfo& info, char* to) {
  TextOut out{to};
  for (const DebugFile& f : info.files) out.record('F', f.number, f.path);
  // A line that produced code again later (after an include, say) keeps
  // its first address: the lines written so far, by file.
  std::vector<std::vector<bool>> written;
  for (const DebugLine& l : info.lines) {
    if (l.file < 0 || l.line < 0) continue;  // no reader would take it
    size_t file = static_cast<size_t>(l.file),
           line = static_cast<size_t>(l.line);
    if (file >= written.size()) written.resize(file + 1);
    std::vector<bool>& lines = written[file];
    if (line >= lines.size())
      lines.resize(std::max(line + 1, 2 * lines.size()));
    if (lines[line]) continue;
    lines[line] = true;
    out.record('L', l.file, l.line, Address{l.address});
  }
  for (const DebugName& n : info.names)
    out.record('N', Address{n.address}, n.name);
  for (const DebugVariable& v : info.variables)
    out.record('V', Address{v.address}, v.type, int{v.size}, v.name);
  for (const DebugEnumeration& e : info.enumerations) {
    out.record('E', e.name);
    // Steps back over the newline that record has just written; it is written again after the last
    // value.
    --out.p;  // the values follow on the same line
    for (const std::string& v : e.values) {
      *out.p++ = ' ';
      out.field(v);
    }
    *out.p++ = '\n';
  }
  if (info.stackFloor) out.record('S', Address{*info.stackFloor});
  return out.p;
}

}  // namespace

std::string debugInfoText(const DebugInfo& info) {
  std::string t(recordsRoom(info), '\0');
  t.resize(static_cast<size_t>(writeRecords(info, t.data()) - t.data()));
  return t;
}

namespace {

// The fields of one record, split at single blanks; the last field of F
// takes the rest of the line (a path may hold blanks).
std::vector<std::string_view> fields(std::string_view line, size_t count) {
  // Splits off at most count - 1 fields and leaves the rest, blanks included, in the last. With
  // too few blanks fewer fields come back, so callers check the size first. Two blanks in a row
  // give an empty field.
  std::vector<std::string_view> f;
  while (f.size() + 1 < count) {
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos) break;
    f.push_back(line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  f.push_back(line);
  return f;
}

bool decimal(std::string_view s, int& v) {
  // The whole field must be a number: 12x stops before its end, an empty field or one too large
  // for int sets ec, and -1 is refused by the last test.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && v >= 0;
}

bool address(std::string_view s, uint16_t& v) {
  // With exactly four characters, all of them hex digits, the value cannot exceed $FFFF, so the
  // cast below loses nothing.
  if (s.size() != 4) return false;
  unsigned a = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), a, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  v = static_cast<uint16_t>(a);
  return true;
}

// Needed for the last field too, which takes the rest of the line: N 8000 A B would otherwise
// yield the name "A B".
bool plainName(std::string_view s) {
  return !s.empty() && s.find(' ') == std::string_view::npos;
}

void parseRecord(DebugInfo& info, std::string_view line) {
  if (line.size() < 2 || line[1] != ' ') return;
  std::string_view rest = line.substr(2);
  switch (line[0]) {
    case 'F': {
      auto f = fields(rest, 2);
      int n = 0;
      if (f.size() == 2 && decimal(f[0], n) && !f[1].empty())
        info.files.push_back({n, std::string(f[1])});
      break;
    }
    case 'L': {
      auto f = fields(rest, 3);
      int n = 0, l = 0;
      uint16_t a = 0;
      if (f.size() == 3 && decimal(f[0], n) && decimal(f[1], l) &&
          address(f[2], a))
        info.lines.push_back({n, l, a});
      break;
    }
    case 'N': {
      auto f = fields(rest, 2);
      uint16_t a = 0;
      if (f.size() == 2 && address(f[0], a) && plainName(f[1]))
        info.names.push_back({a, std::string(f[1])});
      break;
    }
    case 'V': {
      auto f = fields(rest, 4);
      uint16_t a = 0;
      int size = 0;
      if (f.size() == 4 && address(f[0], a) && plainName(f[1]) &&
          decimal(f[2], size) && size > 0 && size <= 0xFFFF && plainName(f[3]))
        info.variables.push_back({a, std::string(f[1]),
                                  static_cast<uint16_t>(size),
                                  std::string(f[3])});
      break;
    }
    case 'S': {
      uint16_t a = 0;
      if (address(rest, a)) info.stackFloor = a;
      break;
    }
    case 'E': {
      DebugEnumeration e;
      // A count of npos is never reached, so the record is split at every blank.
      for (std::string_view f : fields(rest, std::string_view::npos)) {
        // One empty field, from a doubled or trailing blank, drops the whole record: leaving out a
        // single value would shift the ordinals of those after it.
        if (!plainName(f)) return;
        if (e.name.empty())
          e.name = std::string(f);
        else
          e.values.emplace_back(f);
      }
      if (!e.values.empty()) info.enumerations.push_back(std::move(e));
      break;
    }
    default:
      break;  // a record of a later version
  }
}

}  // namespace

DebugInfo parseDebugInfo(std::string_view text) {
  DebugInfo info;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parseRecord(info, line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return info;
}

std::string debugInfoNameFor(const std::string& codeName) {
  std::string name = codeName;
  // PROG.DCD becomes PROG.DSY; a name shorter than three characters is replaced whole.
  name.replace(name.size() >= 3 ? name.size() - 3 : 0, 3, "DSY");
  return resolveExisting(name);
}

bool writeDebugInfo(const DebugInfo& info, const std::string& codeName) {
  // Not cleared first: a long program's records run to megabytes.
  std::unique_ptr<char[]> text(new char[recordsRoom(info)]);
  const char* end = writeRecords(info, text.get());
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.get()),
                                 static_cast<size_t>(end - text.get()));
  std::span<const uint8_t> pieces[] = {bytes};
  return writeWholeFile(debugInfoNameFor(codeName), pieces) == WriteResult::ok;
}

void removeDebugInfo(const std::string& codeName) {
  std::remove(debugInfoNameFor(codeName).c_str());
}

std::optional<DebugInfo> readDebugInfo(const std::string& codeName) {
  FileHandle f(openForReading(debugInfoNameFor(codeName)));
  if (!f) return std::nullopt;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart, so
  // half a file is not parsed as a whole one.
  if (std::ferror(f.get())) return std::nullopt;
  return parseDebugInfo(text);
}

const DebugLine* lineStartingAt(const DebugInfo& info, uint16_t address) {
  for (const DebugLine& l : info.lines)
    if (l.address == address) return &l;
  return nullptr;
}

std::optional<uint16_t> lineAddress(const DebugInfo& info, int file, int line) {
  for (const DebugLine& l : info.lines)
    if (l.file == file && l.line == line) return l.address;
  return std::nullopt;
}

std::string sourcePath(const DebugInfo& info, int file) {
  for (const DebugFile& f : info.files)
    if (f.number == file) return f.path;
  return {};
}

const std::string* nameAt(const DebugInfo& info, uint16_t address) {
  for (const DebugName& n : info.names)
    if (n.address == address) return &n.name;
  for (const DebugVariable& v : info.variables)
    if (v.address == address) return &v.name;
  return nullptr;
}

namespace {

// The first of the records whose name is `name`: as written, else without
// regard to case.
template <typename Record>
const Record* findNamed(const std::vector<Record>& records,
                        std::string_view name) {
  // The exact spelling is tried on all records first. With LOOP before loop, the name loop finds
  // the second record, while Loop finds the first.
  for (const Record& r : records)
    if (r.name == name) return &r;
  for (const Record& r : records)
    if (equalsIgnoreCase(r.name, name)) return &r;
  return nullptr;
}

}  // namespace

std::optional<uint16_t> addressOfName(const DebugInfo& info,
                                      std::string_view name) {
  // Names go before variables in both passes, so a label that matches only without regard to case
  // still wins over a variable spelt exactly so.
  if (const DebugName* n = findNamed(info.names, name)) return n->address;
  if (const DebugVariable* v = findNamed(info.variables, name))
    return v->address;
  return std::nullopt;
}

const DebugVariable* variableNamed(const DebugInfo& info,
                                   std::string_view name) {
  return findNamed(info.variables, name);
}

const DebugEnumeration* enumerationNamed(const DebugInfo& info,
                                         std::string_view type) {
  return findNamed(info.enumerations, type);
}

uint32_t variablesEnd(const DebugInfo& info) {
  uint32_t end = 0;
  // Added in 32 bits, since a variable may end at the top of memory: $FFF0 with 16 bytes gives
  // $10000, which 16 bits would turn into 0.
  for (const DebugVariable& v : info.variables)
    end = std::max<uint32_t>(end, uint32_t{v.address} + v.size);
  return end;
}
