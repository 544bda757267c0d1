#include "monitor/monitor_commands.h"

#include "image/code_image.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "monitor/board_exchange.h"
#include "monitor/breakpoint_commands.h"
#include "monitor/command_line.h"
#include "monitor/host_breakpoints.h"
#include "monitor/monitor_output.h"
#include "monitor/source_listing.h"
#include "monitor/stack_guard.h"
#include "monitor/variable_view.h"
#include "platform/console.h"
#include "platform/hex_text.h"
#include "shell/message_lines.h"

namespace {

constexpr size_t kLineLength = 80;
constexpr size_t kNameLength = 79;

ScreenGrid& screen(const BoardSession& b) { return b.console.screen; }

}  // namespace

// Dump from the current address to e: lines of up to 16 bytes, each ending
// at e or at a multiple of 16. An e below the start runs on past $FFFF.
void dumpTo(const BoardSession& b, HostService& h, uint16_t e) {
  uint16_t end = static_cast<uint16_t>(e + 1);
  uint8_t lastKey = 0;
  do {
    std::string line = hexWord(h.currentAddress) + ": ";
    do {
      uint8_t v = readBoardByte(b, h, h.currentAddress);
      line += ' ' + hexByte(v);
    } while (h.currentAddress != end && (h.currentAddress & 0xF) != 0);
    if (h.failed) return;
    writeLine(screen(b), line);
    if (pauseCheck(b.console, lastKey)) return;
  } while (h.currentAddress != end);
}

namespace {

// Each byte is checked before the next goes: the board answers the check
// only when the write is done (the 28C256 takes up to 10 ms), so the line
// never runs ahead of the board, and a byte that does not read back (a
// register, an address without memory, protected memory) is reported.
void writeBytes(const BoardSession& b, HostService& h, CommandLine& cl) {
  SerialLink& l = b.link;
  setBoardPointer(l, h.currentAddress);
  do {
    nextUpper(cl);
    uint8_t v = static_cast<uint8_t>(hexValue(cl, screen(b)));
    sendByte(l, MonitorCommand::Write);
    sendByte(l, 1);
    sendByte(l, v);
    sendByte(l, MonitorCommand::Check);
    uint16_t held = 0;
    if (!awaitWord(b, h, held)) return;
    if (held != v)
      alert(screen(b), "$" + hexWord(h.currentAddress) +
                           " nicht beschrieben: " + "liest $" +
                           hexByte(static_cast<uint8_t>(held)) + " statt $" +
                           hexByte(v));
    ++h.currentAddress;
  } while (cl.ch == ' ');
}

void disassemble20(const BoardSession& b, HostService& h) {
  listInstructions(b, h, 20);
}

void setConditionBit(ScreenGrid& s, CommandLine& cl, uint8_t letter,
                     uint8_t& ccr) {
  static const char kFlags[] = "CVZNIH";  // bit 0 first
  skipBlanks(cl);
  int bit = -1;
  for (int i = 0; kFlags[i]; ++i)
    if (kFlags[i] == letter) bit = i;
  if (bit < 0) {
    alert(s, "Register unbekannt");
  } else if (cl.ch == '0' || cl.ch == '1') {
    if (cl.ch == '1')
      ccr |= 1 << bit;
    else
      ccr &= ~(1 << bit);
    nextUpper(cl);
  } else {
    alert(s, "Fehler im Condition-Bit");
  }
}

void setRegisters(const BoardSession& b, HostService& h, CommandLine& cl) {
  UserRegisters r;
  if (!readUserRegisters(b, h, r)) return;
  h.currentAddress = r.pc;
  do {
    nextUpper(cl);
    skipBlanks(cl);
    uint8_t letter = cl.ch;
    nextUpper(cl);
    switch (letter) {
      case 'A':
        r.d = hexValue(cl, screen(b));
        break;
      case 'X':
        r.x = hexValue(cl, screen(b));
        break;
      case 'Y':
        r.y = hexValue(cl, screen(b));
        break;
      case 'S':
        r.s = hexValue(cl, screen(b));
        break;
      default:
        setConditionBit(screen(b), cl, letter, r.ccr);
        break;
    }
  } while (cl.ch == ' ');
  writeUserRegisters(b.link, r);
}

void load(const BoardSession& b, HostService& h, CommandLine& cl) {
  SerialLink& l = b.link;
  std::string name;
  while (nextChar(cl) != '\r' && cl.ch != ' ' && cl.ch != ',')
    if (name.size() < kNameLength) name += static_cast<char>(cl.ch);
  if (name.empty()) return;
  CodeImage image;
  if (!readCodeFile(image, name, screen(b))) return;
  // A breakpoint of the program loaded before is no place to go on in
  // another one (K would continue there).
  if (name != h.debug.codeName) h.breakpointAddress = 0;
  loadSourceDebug(h.debug, name);
  guardStack(l, h.debug);
  const uint16_t fileStart = image.start;
  bool start = false;
  if (cl.ch == ',') {
    if (nextUpper(cl) == 'G') {
      start = true;
    } else {
      image.start = hexValue(cl, screen(b));
      if (cl.ch == ',') start = nextUpper(cl) == 'G';
    }
  }
  // Code moved to another address is no longer where its debug
  // information puts it.
  if (image.start != fileStart) dropSourceDebug(h.debug);
  writeLine(screen(b), "Startadresse = " + hexWord(image.start));
  Transfer transfer;
  transfer.style = ProgressStyle::Toggle;
  bool sent = sendCodeImage(l, b.console, b.progress, image, false, transfer);
  writeLine(screen(b));
  // What is on the board now is not the program the debug information
  // describes unless it arrived whole.
  auto notLoaded = [&] {
    dropSourceDebug(h.debug);
    guardStack(l, h.debug);
  };
  if (!sent) {
    notLoaded();
    setMessage(b.messages, 3, "  " + receiveFailure(l));
    h.failed = true;
    return;
  }
  sendByte(l, MonitorCommand::Check);
  uint16_t held = 0;
  if (!awaitWord(b, h, held)) {
    notLoaded();
    return;
  }
  if (held != codeImageSum(image)) {
    notLoaded();
    alert(screen(b),
          "Fehlerhafte \x9A"
          "bertragung - nicht gestartet");
    return;
  }
  if (!start) return;
  runWithBreakpoints(b, h, image.start, MonitorCommand::Run);
}

void removeBreakpoint(const BoardSession& b, HostService& h) {
  if (h.breakpointAddress == 0) {
    writeLine(screen(b), "BREAK ist nicht aktiv");
    return;
  }
  uint16_t at = h.breakpointAddress;
  h.breakpointAddress = 0;
  runWithBreakpoints(b, h, at, MonitorCommand::Continue);
}

// After the compare: a status byte per difference; the user may stop with Esc.
void compareLoop(const BoardSession& b, HostService& h) {
  SerialLink& l = b.link;
  uint8_t lastKey = 0;
  uint8_t s = 0;
  while (awaitByte(b, h, s) && s != 0) {
    if (pauseCheck(b.console, lastKey)) {
      sendByte(l, CompareAnswer::Stop);
      if (!awaitByte(b, h, s) || s == 0) return;
      continue;
    }
    sendByte(l, CompareAnswer::Show);
    uint16_t a1 = 0, a2 = 0;
    uint8_t b1 = 0, b2 = 0;
    if (!awaitWord(b, h, a1) || !awaitByte(b, h, b1) || !awaitWord(b, h, a2) ||
        !awaitByte(b, h, b2))
      return;
    writeLine(screen(b), hexWord(a1) + ": " + hexByte(b1) + "    " +
                             hexWord(a2) + ": " + hexByte(b2) + "    ");
  }
}

// A.E and what follows it: a dump, M (move) or V (compare).
void blockCommand(const BoardSession& b, HostService& h, CommandLine& cl) {
  SerialLink& l = b.link;
  nextUpper(cl);
  uint16_t e = hexValue(cl, screen(b));
  switch (cl.ch) {
    case '\r':
      dumpTo(b, h, e);
      break;
    case 'M':
    case 'V': {
      bool move = cl.ch == 'M';
      sendByte(l, move ? MonitorCommand::Move : MonitorCommand::Compare);
      sendWord(l, e);
      nextUpper(cl);
      sendWord(l, hexValue(cl, screen(b)));
      if (move)
        h.commandMode = false;
      else
        compareLoop(b, h);
      break;
    }
    default:
      break;
  }
}

void addressCommand(const BoardSession& b, HostService& h, CommandLine& cl) {
  SerialLink& l = b.link;
  uint16_t a = hexValue(cl, screen(b));
  setBoardPointer(l, a);
  h.currentAddress = a;
  switch (cl.ch) {
    case ':':
      writeBytes(b, h, cl);
      break;
    case '.':
      blockCommand(b, h, cl);
      break;
    case 'Z':
      disassemble20(b, h);
      break;
    case 'G':
      runWithBreakpoints(b, h, a, MonitorCommand::Run);
      break;
    default: {
      uint8_t v = readBoardByte(b, h, h.currentAddress);
      if (!h.failed) writeLine(screen(b), hexWord(a) + ":  " + hexByte(v));
      break;
    }
  }
}

}  // namespace

void commandStep(const BoardSession& b, HostService& h) {
  SerialLink& l = b.link;
  writeText(screen(b), "?");
  CommandLine cl;
  cl.text = readLine(b.console, kLineLength);
  // In command mode the board speaks only when asked. A byte waiting now
  // is left over from a line fault (an answer that came twice); taken for
  // the answer to this command it would put every later one out of step.
  drain(l, b.console);
  cl.ch = ' ';
  skipBlanks(cl);
  switch (cl.ch) {
    case '\r':
      dumpTo(b, h, h.currentAddress | 0x000F);
      break;
    case 'R':
      if (nextChar(cl) == ':') {
        setRegisters(b, h, cl);
      } else {
        showRegisters(b, h);
      }
      break;
    case ':':
      writeBytes(b, h, cl);
      break;
    case 'Z':
      disassemble20(b, h);
      break;
    case 'L':
      load(b, h, cl);
      break;
    case 'Q':
      h.done = true;
      sendByte(l, MonitorCommand::Leave);
      break;
    case 'K':
      removeBreakpoint(b, h);
      break;
    case 'S':
      setBreakpointCommand(b, h, cl);
      break;
    case 'U':
      removeBreakpointCommand(b, h, cl);
      break;
    case 'N':
      stepOverCommand(b, h);
      break;
    case 'W':
      showVariableCommand(b, h, cl);
      break;
    default:
      addressCommand(b, h, cl);
      break;
  }
}
