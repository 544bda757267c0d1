#include "monitor/variable_view.h"

#include <algorithm>
#include <filesystem>

#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "monitor/board_exchange.h"
#include "monitor/breakpoint_commands.h"
#include "monitor/host_service.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_output.h"
#include "monitor/real_text.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/hex_text.h"

namespace {

constexpr size_t kShownBytes = 256;  // 16 rows of the dump

// The bytes shown at a name that is no variable.
constexpr int kNameBytes = 16;
constexpr size_t kStringBytes = 256;

ScreenGrid& screen(const BoardSession& b) { return b.console.screen; }

bool isOneOf(const std::string& type, std::initializer_list<const char*> l) {
  return std::any_of(l.begin(), l.end(),
                     [&](const char* t) { return type == t; });
}

unsigned unsignedValue(const std::vector<uint8_t>& bytes) {
  unsigned v = 0;
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) v = v << 8 | bytes[i];
  return v;
}

// Control characters would move the cursor of the Monitor's screen.
bool isControl(uint8_t c) { return c < 32 || c == 127; }

// A text in quotes, the quote doubled, a control character as a point.
std::string quoted(const std::string& text, char quote) {
  std::string q(1, quote);
  for (char c : text) {
    q += isControl(static_cast<uint8_t>(c)) ? '.' : c;
    if (c == quote) q += quote;
  }
  return q + quote;
}

// Reads the bytes at address through the board.
std::vector<uint8_t> boardBytes(const BoardSession& b, HostService& h,
                                uint16_t address, size_t n) {
  std::vector<uint8_t> bytes;
  setBoardPointer(b.link, address);
  for (size_t i = 0; i < n && !h.failed; ++i)
    bytes.push_back(readBoardByte(b, h, address));
  return bytes;
}

// The bytes from address on, as the dump shows them.
void showBytes(const BoardSession& b, HostService& h, uint16_t address,
               size_t n) {
  if (n == 0) return;
  const uint16_t current = h.currentAddress;
  h.currentAddress = address;
  setBoardPointer(b.link, address);
  dumpTo(b, h, static_cast<uint16_t>(address + n - 1));
  h.currentAddress = current;
}

// Basic quotes its texts with ", Pascal with '.
char quoteOf(const HostService& h) {
  std::string main = sourcePath(*h.debug.info, 1);
  std::string ext = std::filesystem::path(main).extension().string();
  for (char& c : ext) c = static_cast<char>(asciiUpper(c));
  return ext == ".BAS" ? '"' : '\'';
}

}  // namespace

std::string variableValueText(const std::string& type,
                              const std::vector<uint8_t>& bytes, char quote,
                              const DebugEnumeration* values) {
  if (bytes.empty()) return "";
  if (type == "INTEGER" && bytes.size() == 2)
    return std::to_string(static_cast<int16_t>(unsignedValue(bytes)));
  if (type == "BYTE") return std::to_string(bytes[0]);
  if (type == "CHAR")  // a control character by its code: #13
    return isControl(bytes[0]) ? "#" + std::to_string(bytes[0])
                               : quoted(std::string(1, char(bytes[0])), quote);
  if (type == "BOOLEAN") return bytes[0] ? "TRUE" : "FALSE";
  if (type == "REAL" && bytes.size() == 4)
    return realFreeForm({bytes[0], bytes[1], bytes[2], bytes[3]});
  if (type == "STRING") {
    // the length byte, then the characters; a length beyond the room is
    // cut to it
    size_t n = std::min<size_t>(bytes[0], bytes.size() - 1);
    return quoted(std::string(bytes.begin() + 1, bytes.begin() + 1 + n), quote);
  }
  if (isOneOf(type, {"INTEGER", "REAL", "SET", "POINTER", "ARRAY", "RECORD"}))
    return "";
  // an enumeration
  uint32_t ordinal = unsignedValue(bytes);
  if (values && ordinal < values->values.size()) return values->values[ordinal];
  return std::to_string(ordinal);
}

void showVariableCommand(const BoardSession& b, HostService& h,
                         CommandLine& cl) {
  std::string name = commandWord(cl);
  const DebugInfo* info = requireDebugInfo(b, h);
  if (!info) return;
  if (name.empty()) {
    alert(screen(b), "Name erwartet");
    return;
  }
  if (const DebugVariable* v = variableNamed(*info, name)) {
    // Scalars and strings are read for their text; what is shown as
    // bytes is read as it is shown.
    std::string text;
    if (v->size <= kNameBytes || v->type == "STRING") {
      // a string holds at most 255 characters behind its length byte
      size_t n = std::min<size_t>(v->size, kStringBytes);
      std::vector<uint8_t> bytes = boardBytes(b, h, v->address, n);
      if (h.failed) return;
      text = variableValueText(v->type, bytes, quoteOf(h),
                               enumerationNamed(*info, v->type));
    }
    if (!text.empty()) {
      writeLine(screen(b), v->name + " = " + text);
    } else {
      writeLine(screen(b), v->name + " = " + v->type + ", " +
                               std::to_string(v->size) + " Bytes ab $" +
                               hexWord(v->address));
      // A big variable (or a damaged size) shows its first rows; the dump
      // command shows the rest.
      showBytes(b, h, v->address, std::min<size_t>(v->size, kShownBytes));
    }
  } else if (std::optional<uint16_t> a = addressOfName(*info, name)) {
    writeLine(screen(b), name + " = $" + hexWord(*a));
    showBytes(b, h, *a, kNameBytes);
  } else {
    alert(screen(b), "Name " + name + " unbekannt");
    return;
  }
  // The reads moved the board's pointer; the current address stays.
  setBoardPointer(b.link, h.currentAddress);
}
