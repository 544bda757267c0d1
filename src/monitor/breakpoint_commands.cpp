#include "monitor/breakpoint_commands.h"

#include <filesystem>

#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "monitor/board_exchange.h"
#include "monitor/command_line.h"
#include "monitor/host_breakpoints.h"
#include "monitor/host_service.h"
#include "monitor/monitor_output.h"
#include "platform/console.h"
#include "platform/hex_text.h"
#include "shell/settings.h"
#include "translators/common/runtime_entries.h"

namespace {

constexpr size_t kLineDigits = 5;  // lines beyond 99999 do not exist

// One of the runtime system's jump entries (`S WRCHR` stops at every call).
bool isRuntimeEntry(uint16_t runtime, uint16_t address) {
  for (int k = 0; k < kRuntimeEntryCount; ++k)
    if (runtimeEntryAddress(runtime, k) == address) return true;
  return false;
}

ScreenGrid& screen(const BoardSession& b) { return b.console.screen; }

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The host's breakpoints are bytes written into the program: a 28C256
// would be rewritten at every stop.
bool programInRam(const BoardSession& b) {
  if (b.settings.memory == "RAM") return true;
  alert(screen(b), "Haltepunkte nach Zeilen brauchen RAM");
  return false;
}

// "SUMME.PAS  13" for the line holding addr ("" if none).
std::string fileAndLine(HostService& h, uint16_t address) {
  std::string shown = stopSourceLine(h, address);
  size_t colon = shown.find(':');
  return colon == std::string::npos ? shown : shown.substr(0, colon);
}

void listBreakpoints(const BoardSession& b, HostService& h) {
  bool any = false;
  for (size_t i = 0; i < kLineBreakpoints; ++i) {
    const std::optional<LineBreakpoint>& p = h.debug.breakpoints[i];
    if (!p) continue;
    any = true;
    std::string line = std::to_string(i + 1) + "  " + hexWord(p->address);
    std::string where = fileAndLine(h, p->address);
    if (!where.empty()) line += "  " + where;
    if (p->line == 0) line += "  " + p->name;
    writeLine(screen(b), line);
  }
  if (!any) writeLine(screen(b), "Keine Haltepunkte gesetzt");
}

}  // namespace

const DebugInfo* requireDebugInfo(const BoardSession& b, const HostService& h) {
  if (h.debug.info) return &*h.debug.info;
  std::string name = std::filesystem::path(h.debug.codeName).filename();
  alert(screen(b), name.empty() ? "Keine Debug-Information"
                                : "Keine Debug-Information zu " + name);
  return nullptr;
}

std::string commandWord(CommandLine& cl) {
  while (nextChar(cl) == ' ') {
  }
  std::string word;
  for (; cl.ch != ' ' && cl.ch != '\r'; nextChar(cl))
    word += static_cast<char>(cl.ch);
  return word;
}

void setBreakpointCommand(const BoardSession& b, HostService& h,
                          CommandLine& cl) {
  std::string word = commandWord(cl);
  const DebugInfo* info = requireDebugInfo(b, h);
  if (!info) return;
  if (word.empty()) {
    listBreakpoints(b, h);
    return;
  }
  if (!programInRam(b)) return;
  LineBreakpoint p;
  std::optional<uint16_t> address;
  if (allDigits(word)) {
    p.line = word.size() <= kLineDigits ? std::stoi(word) : 0;
    address = lineAddress(*info, 1, p.line);
    if (!address) {
      alert(screen(b), "Zeile " + word + " erzeugt keinen Code");
      return;
    }
  } else {
    p.name = word;
    address = addressOfName(*info, word);
    if (!address) {
      alert(screen(b), "Name " + word + " unbekannt");
      return;
    }
    // The trap byte goes only where an instruction begins: a name of data,
    // of a register or of a constant would be written over.
    if (!lineStartingAt(*info, *address) &&
        !isRuntimeEntry(b.settings.runtime, *address)) {
      alert(screen(b), "Bei " + word + " beginnt keine Programmzeile");
      return;
    }
  }
  p.address = *address;
  std::optional<LineBreakpoint>* free = nullptr;
  for (std::optional<LineBreakpoint>& q : h.debug.breakpoints) {
    if (q && q->address == p.address) {
      alert(screen(b),
            "Haltepunkt bei $" + hexWord(p.address) + " ist schon gesetzt");
      return;
    }
    if (!q && !free) free = &q;
  }
  if (!free) {
    alert(screen(b),
          "Schon " + std::to_string(kLineBreakpoints) + " Haltepunkte gesetzt");
    return;
  }
  *free = p;
}

void removeBreakpointCommand(const BoardSession& b, HostService& h,
                             CommandLine& cl) {
  std::string word = commandWord(cl);
  if (word.empty()) {
    for (std::optional<LineBreakpoint>& p : h.debug.breakpoints) p.reset();
    return;
  }
  size_t n =
      allDigits(word) && word.size() <= kLineDigits ? std::stoul(word) : 0;
  if (n < 1 || n > kLineBreakpoints || !h.debug.breakpoints[n - 1]) {
    alert(screen(b), "Haltepunkt " + word + " ist nicht gesetzt");
    return;
  }
  h.debug.breakpoints[n - 1].reset();
}

void stepOverCommand(const BoardSession& b, HostService& h) {
  if (!requireDebugInfo(b, h) || !programInRam(b)) return;
  if (h.breakpointAddress == 0) {
    writeLine(screen(b), "BREAK ist nicht aktiv");
    return;
  }
  UserRegisters r;
  if (!readUserRegisters(b, h, r)) return;
  h.debug.stepping = true;
  h.debug.stepStack = r.s;
  uint16_t at = h.breakpointAddress;
  h.breakpointAddress = 0;
  runWithBreakpoints(b, h, at, MonitorCommand::Continue);
}
