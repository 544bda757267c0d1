#include "monitor/host_breakpoints.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "isa/op_names.h"
#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "monitor/board_exchange.h"
#include "monitor/host_service.h"
#include "monitor/instruction_successors.h"
#include "monitor/monitor_output.h"
#include "platform/console.h"
#include "platform/hex_text.h"
#include "shell/settings.h"

namespace {

constexpr uint8_t kBreakpointByte = opcodeOf(Op::BKPT);  // the board's trap
constexpr int kInstructionBytes = 5;  // the longest instruction

using Addresses = std::set<uint16_t>;

bool isBreakpoint(const SourceDebug& d, uint16_t address) {
  for (const std::optional<LineBreakpoint>& p : d.breakpoints)
    if (p && p->address == address) return true;
  return false;
}

// Where the program is to stop now: the breakpoints of S and, while N
// runs, the first address of every line of the main file, or the return
// address of the call it runs through.
Addresses wanted(const SourceDebug& d) {
  Addresses w;
  for (const std::optional<LineBreakpoint>& p : d.breakpoints)
    if (p) w.insert(p->address);
  if (d.stepping && d.info)
    for (const DebugLine& l : d.info->lines)
      if (l.file == 1 && !d.quietLines.count(l.address)) w.insert(l.address);
  if (d.stepping && d.returnTo) w.insert(*d.returnTo);
  return w;
}

bool isMainLine(const SourceDebug& d, uint16_t address) {
  const DebugLine* l = d.info ? lineStartingAt(*d.info, address) : nullptr;
  return l && l->file == 1;
}

// Reads n bytes at address.
bool readBytes(const BoardSession& b, HostService& h, uint16_t address,
               uint8_t* out, int n) {
  setBoardPointer(b.link, address);
  sendByte(b.link, MonitorCommand::Read);
  sendByte(b.link, static_cast<uint8_t>(n));
  for (int i = 0; i < n; ++i)
    if (!awaitByte(b, h, out[i])) return false;
  return true;
}

// Reads n bytes at address as the program has them: the host's
// breakpoint bytes replaced by the originals.
bool readProgramBytes(const BoardSession& b, HostService& h, uint16_t address,
                      uint8_t* out, int n) {
  if (!readBytes(b, h, address, out, n)) return false;
  const std::map<uint16_t, uint8_t>& armed = h.debug.armed;
  for (int i = 0; i < n; ++i) {
    auto it = armed.find(static_cast<uint16_t>(address + i));
    if (it != armed.end()) out[i] = it->second;
  }
  return true;
}

// Writes one byte and checks it: the answer is the byte as it reads back.
bool writeChecked(const BoardSession& b, HostService& h, uint16_t address,
                  uint8_t v) {
  SerialLink& l = b.link;
  setBoardPointer(l, address);
  sendByte(l, MonitorCommand::Write);
  sendByte(l, 1);
  sendByte(l, v);
  sendByte(l, MonitorCommand::Check);
  uint16_t held = 0;
  return awaitWord(b, h, held) && held == v;
}

// Makes the replaced bytes those of `target`: bytes no longer wanted go
// back, new ones are replaced. An address whose byte is a BKPT already
// is left to the program's own stop. False if the board failed.
bool arm(const BoardSession& b, HostService& h, const Addresses& target) {
  std::map<uint16_t, uint8_t>& armed = h.debug.armed;
  for (auto it = armed.begin(); it != armed.end();) {
    if (target.count(it->first)) {
      ++it;
      continue;
    }
    writeChecked(b, h, it->first, it->second);
    if (h.failed) return false;
    it = armed.erase(it);
  }
  for (uint16_t a : target) {
    if (armed.count(a)) continue;
    uint8_t original = 0;
    if (!readBytes(b, h, a, &original, 1)) return false;
    if (original == kBreakpointByte) continue;
    // The program on the board is not the code file the debug information
    // describes (another one was loaded since, or the code file was made
    // again): nothing is written into it.
    std::optional<uint8_t> expected = codeByteAt(h.debug, a);
    if (expected && *expected != original) {
      std::string name = std::filesystem::path(h.debug.codeName).filename();
      arm(b, h, {});
      dropSourceDebug(h.debug);
      alert(b.console.screen,
            "Auf dem Board steht nicht " + name + ": erst mit L laden");
      return false;
    }
    if (writeChecked(b, h, a, kBreakpointByte)) {
      armed[a] = original;
    } else if (h.failed) {
      return false;
    } else {
      alert(b.console.screen,
            "Haltepunkt bei $" + hexWord(a) + " nicht gesetzt");
    }
  }
  return true;
}

struct StackReader {
  const BoardSession* b;
  HostService* h;
};
uint16_t readWordThroughBoard(void* context, uint16_t address) {
  StackReader& r = *static_cast<StackReader*>(context);
  uint8_t w[2] = {0, 0};
  readBytes(*r.b, *r.h, address, w, 2);
  return static_cast<uint16_t>(w[0] << 8 | w[1]);
}

// Every address the instruction at `at` can lead to, but `at` itself:
// an instruction that jumps to itself keeps its own byte until it leaves.
Addresses successorsOf(const BoardSession& b, HostService& h, uint16_t at) {
  UserRegisters r;
  uint8_t bytes[kInstructionBytes] = {};
  if (!readUserRegisters(b, h, r) ||
      !readProgramBytes(b, h, at, bytes, kInstructionBytes))
    return {};
  StackReader reader{&b, &h};
  SuccessorContext c;
  c.x = r.x;
  c.y = r.y;
  c.s = r.s;
  c.readWord = readWordThroughBoard;
  c.context = &reader;
  c.runtimeFirst = b.settings.runtime;
  c.runtimeLast = static_cast<uint16_t>(b.settings.runtime + 0x1FFF);
  std::vector<uint16_t> next = instructionSuccessors(at, bytes, c);
  // A breakpoint at a runtime entry (an EQU name of it): the entry jumps
  // on inside the runtime system and returns to its caller.
  const bool inRuntime = at >= c.runtimeFirst && at <= c.runtimeLast;
  if (next.empty() && inRuntime) {
    uint16_t back =
        readWordThroughBoard(&reader, static_cast<uint16_t>(r.s + 1));
    if (back < c.runtimeFirst || back > c.runtimeLast) next.push_back(back);
  }
  Addresses s;
  for (uint16_t a : next)
    if (a != at) s.insert(a);
  if (h.failed) return {};
  return s;
}

// Whether the code before addr ends in a call (JSR of each mode, BSR):
// addr is then a return address.
bool followsCall(const BoardSession& b, HostService& h, uint16_t address) {
  uint8_t c[3] = {};
  if (!readProgramBytes(b, h, static_cast<uint16_t>(address - 3), c, 3))
    return false;
  return c[0] == opcodeOf(Op::JSR_EXT) ||
         (c[0] == prebyteOf(Op::JSR_IDY) && c[1] == opcodeOf(Op::JSR_IDY)) ||
         c[1] == opcodeOf(Op::JSR_DIR) || c[1] == opcodeOf(Op::JSR_IDX) ||
         c[1] == opcodeOf(Op::BSR);
}

// N has reached a line inside a deeper call (S = r.s below stepStack):
// the return address of the outermost call since, the word nearest to
// stepStack on the stack that points into the program behind a call.
// Nothing if there is none: N then goes on line by line.
bool findReturn(const BoardSession& b, HostService& h, const UserRegisters& r) {
  SourceDebug& d = h.debug;
  constexpr int kMostBytes = 255;  // one read command
  int n = d.stepStack - r.s;
  if (n < 2 || !d.info || d.info->lines.empty()) return false;
  n = std::min(n, kMostBytes);
  uint16_t first = static_cast<uint16_t>(d.stepStack - n + 1);
  std::vector<uint8_t> stack(n);
  if (!readBytes(b, h, first, stack.data(), n)) return false;
  uint16_t low = 0xFFFF, high = 0;
  for (const DebugLine& l : d.info->lines) {
    low = std::min(low, l.address);
    high = std::max(high, l.address);
  }
  for (int i = n - 2; i >= 0; --i) {
    uint16_t a = static_cast<uint16_t>(stack[i] << 8 | stack[i + 1]);
    if (a <= low || a > high + kMostBytes) continue;
    if (!followsCall(b, h, a)) {
      if (h.failed) return false;
      continue;
    }
    d.returnTo = a;
    d.returnStack = static_cast<uint16_t>(first + i + 1);
    return true;
  }
  return false;
}

void goOn(const BoardSession& b, HostService& h, uint16_t at, uint8_t command) {
  setBoardPointer(b.link, at);
  sendByte(b.link, command);
  h.commandMode = false;
}

}  // namespace

void runWithBreakpoints(const BoardSession& b, HostService& h, uint16_t at,
                        uint8_t command) {
  SourceDebug& d = h.debug;
  Addresses target = wanted(d);
  d.steppingOff = d.hostStop == at && target.count(at);
  d.hostStop.reset();
  if (d.steppingOff) {
    target.erase(at);
    for (uint16_t a : successorsOf(b, h, at)) target.insert(a);
  }
  if (!arm(b, h, target)) return;
  goOn(b, h, at, command);
}

BreakpointStop takeBreakpointStop(const BoardSession& b, HostService& h,
                                  const UserRegisters& r) {
  SourceDebug& d = h.debug;
  const bool ours = d.armed.count(r.pc) != 0;
  d.steppingOff = false;
  if (ours) {
    Addresses w = wanted(d);
    if (!w.count(r.pc)) {
      // The stop behind an instruction that ran with its own byte.
      if (arm(b, h, w)) goOn(b, h, r.pc, MonitorCommand::Continue);
      return BreakpointStop::GoneOn;
    }
    if (d.stepping && !isBreakpoint(d, r.pc)) {
      bool goesOn = false;
      const bool atReturn = d.returnTo && r.pc == *d.returnTo;
      if (atReturn && r.s >= d.returnStack) {
        // Back from the call run through: its lines count again, and the
        // caller's line there is reached.
        d.returnTo.reset();
        d.quietLines.clear();
        goesOn = !isMainLine(d, r.pc);
      } else if (atReturn) {
        goesOn = true;  // a deeper pass of a recursion
      } else if (r.s < d.stepStack && (d.returnTo || findReturn(b, h, r))) {
        // A line inside a call made since N started (a return address
        // lies on the stack above S): it stays quiet until the return.
        // Below N's S without one, the routine holds values of its own
        // there (the limit of a FOR): the line is reached.
        d.quietLines.insert(r.pc);
        goesOn = true;
      }
      if (h.failed) return BreakpointStop::GoneOn;
      if (goesOn) {
        d.hostStop = r.pc;
        runWithBreakpoints(b, h, r.pc, MonitorCommand::Continue);
        return BreakpointStop::GoneOn;
      }
    }
  }
  putBackProgram(b, h);
  if (ours) d.hostStop = r.pc;
  if (!h.failed) setBoardPointer(b.link, r.pc);
  return ours ? BreakpointStop::Host : BreakpointStop::Own;
}

void putBackProgram(const BoardSession& b, HostService& h) {
  SourceDebug& d = h.debug;
  d.stepping = false;
  d.steppingOff = false;
  d.returnTo.reset();
  d.quietLines.clear();
  if (d.armed.empty()) return;
  arm(b, h, {});
  d.armed.clear();  // a board that failed cannot be helped further
}

std::string stopSourceLine(HostService& h, uint16_t address) {
  SourceDebug& d = h.debug;
  if (!d.info) return "";
  const DebugLine* l = lineHolding(*d.info, address);
  return l ? sourceLineShown(d, l->file, l->line) : "";
}
