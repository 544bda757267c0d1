#include "monitor/host_service.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "link/sim_port.h"
#include "monitor/board_exchange.h"
#include "monitor/host_breakpoints.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_output.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/hex_text.h"
#include "shell/message_lines.h"

namespace {

constexpr uint8_t kCtrlX = 24;
// While the program runs, the keyboard is looked at this often for Esc.
constexpr int kLookMs = 50;

void fail(const BoardSession& b, HostService& h) {
  if (!h.failed) setMessage(b.messages, 3, "  " + receiveFailure(b.link));
  h.failed = true;
}

// Esc typed while the program runs, whatever came before it, ends the
// host service; the keys typed up to it go with it.
void leave(const BoardSession& b, HostService& h) {
  if (!h.failed) setMessage(b.messages, 3, "  Abbruch mit Esc");
  h.failed = true;
  h.escaped = true;
}

bool leaveTyped(const BoardSession& b, HostService& h) {
  if (h.in || !takeTypedKey(b.console, Key::Esc)) return false;
  leave(b, h);
  return true;
}

// Requests after which the program stands still: the board's command
// interpreter has it or a report waits for the host.
bool programStops(uint8_t request) {
  return request == HostRequest::Ready || (request >= HostRequest::TraceStep &&
                                           request <= HostRequest::Breakpoint);
}

bool receive(const BoardSession& b, HostService& h, uint8_t& v) {
  return awaitByte(b, h, v);
}

// Batch use: output that cannot be written (a full disk, a closed pipe)
// ends the run.
void checkOutput(const BoardSession& b, HostService& h) {
  if (!std::ferror(h.out) || h.failed) return;
  setMessage(b.messages, 3, "  Schreibfehler bei der Ausgabe");
  h.failed = true;
}

int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void flushOutput(const BoardSession& b, HostService& h) {
  std::fflush(h.out);
  h.flushedMs = steadyMs();
  checkOutput(b, h);
}

// Longest time output without a line end waits in the buffer while the
// program goes on writing.
constexpr int64_t kFlushMs = 50;

void printLine(const BoardSession& b, HostService& h, const std::string& text) {
  if (h.out) {
    std::fprintf(h.out, "%s\n", cp437ToUtf8(text).c_str());
    flushOutput(b, h);
  } else {
    writeLine(b.console.screen, text);
  }
}

// A character of the program.
void show(const BoardSession& b, HostService& h, uint8_t c) {
  if (h.out) {
    if (c == 13) return;  // CR LF becomes one line end
    if (c >= 0x80) {
      std::string s(1, static_cast<char>(c));
      std::fputs(cp437ToUtf8(s).c_str(), h.out);
    } else {
      std::fputc(c, h.out);
    }
    // The output follows whenever the board pauses, as the screen does,
    // and at least every kFlushMs.
    if (c == 10 || steadyMs() - h.flushedMs >= kFlushMs || !byteWaiting(b.link))
      flushOutput(b, h);
    else
      checkOutput(b, h);
    return;
  }
  ScreenGrid& s = b.console.screen;
  if (c == 8) {
    writeText(s, "\b \b");
  } else if (c == 12) {
    clearScreen(s);
  } else {
    writeChar(s, c);
  }
}

bool inputWaiting(FILE* in) {
  pollfd p{fileno(in), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP));
}

// A key for the program: from the keyboard, or in batch use from the
// input (a line feed is the Enter key). False at the input's end.
bool programKey(const BoardSession& b, HostService& h, uint8_t& key) {
  if (!h.in) {
    key = readKey(b.console);
    if (key != Key::Esc) return true;
    leave(b, h);
    return false;
  }
  if (h.out) {
    flushOutput(b, h);  // the program's prompt, before the wait
    if (h.failed) return false;
  }
  int c = std::fgetc(h.in);
  if (c == EOF) {
    setMessage(b.messages, 3,
               "  Eingabe zu Ende: das Programm wartet auf "
               "eine Taste");
    h.failed = true;
    return false;
  }
  key = c == '\n' ? 13 : static_cast<uint8_t>(c);
  return true;
}

// Disassembles the instruction at `address` from the board's memory and
// prints it; `address` ends behind it.
void printInstruction(const BoardSession& b, HostService& h,
                      uint16_t& address) {
  std::string line = boardInstruction(b, h, address);
  if (!h.failed) printLine(b, h, line);
}

void traceReport(const BoardSession& b, HostService& h) {
  SerialLink& l = b.link;
  if (!showRegisters(b, h)) return;
  printInstruction(b, h, h.currentAddress);
  if (h.failed) return;
  if (h.in || h.out) {  // batch: the trace goes on by itself
    sendByte(l, TraceAnswer::NextStep);
    return;
  }
  present(b.console);
  uint8_t key = readKey(b.console);
  if (key == Key::Esc) {
    sendByte(l, TraceAnswer::TraceOff);
  } else if (key == kCtrlX) {
    h.commandMode = true;
    sendByte(l, TraceAnswer::Stop);
    uint8_t v;
    receive(b, h, v);
  } else {
    sendByte(l, TraceAnswer::NextStep);
  }
}

// An illegal opcode, or on the simulated board the stack guard, which
// stops the program through the same trap and tells the link why.
void illegalOpcodeReport(const BoardSession& b, HostService& h) {
  printLine(b, h,
            takeStackOverflow(b.link) ? "Stapel\x81"
                                        "berlauf"
                                      : "Illegaler Opcode");
  if (!showRegisters(b, h)) return;
  uint8_t v;
  if (!receive(b, h, v)) return;
  printInstruction(b, h, h.currentAddress);
  h.commandMode = true;
}

void interruptReport(const BoardSession& b, HostService& h) {
  uint8_t n = 0;
  if (!receive(b, h, n)) return;
  printLine(b, h, "nicht initialisierter " + interruptName(n) + "-Interrupt\a");
  uint8_t v = 1;
  while (v != 0 && receive(b, h, v)) {
  }
  h.commandMode = true;
}

// A BKPT of the program stops behind it for K; a breakpoint of the host
// stops at it, and the report shows its source line.
void breakpointReport(const BoardSession& b, HostService& h) {
  uint8_t v;
  if (!receive(b, h, v)) return;
  UserRegisters r;
  if (!readUserRegisters(b, h, r)) return;
  BreakpointStop stop = takeBreakpointStop(b, h, r);
  if (stop == BreakpointStop::GoneOn || h.failed) return;
  printLine(b, h, registerLine(r.d, r.x, r.y, r.s, r.ccr, h.breakpointAddress));
  if (stop == BreakpointStop::Host) {
    std::string line = stopSourceLine(h, r.pc);
    if (!line.empty()) printLine(b, h, line);
  }
  uint16_t address = r.pc;
  printInstruction(b, h, address);
  h.breakpointAddress = stop == BreakpointStop::Host ? r.pc : address;
  h.commandMode = true;
  // The disassembly moved the board's pointer; the current address did
  // not move, so the pointer goes back to it for the next memory command.
  if (!h.failed) setBoardPointer(b.link, h.currentAddress);
}

void placeCursor(const BoardSession& b, HostService& h) {
  SerialLink& l = b.link;
  sendByte(l, HostRequest::Cursor);
  uint8_t row = 0, col = 0;
  if (!receive(b, h, row)) return;
  sendByte(l, row);
  if (!receive(b, h, col)) return;
  sendByte(l, col);
  if (h.out) return;
  gotoXY(b.console.screen, col, row);
}

// A running program's next request. The program runs (paced to real time
// in interactive use) until it makes one that stops it. Esc typed at any
// time leaves the wait, however busy the program keeps the line; a port
// that has hung up (the board's cable pulled, boardsim ended) ends it at
// once, since no request can come any more.
bool receiveRequest(const BoardSession& b, HostService& h, uint8_t& r) {
  SerialLink& l = b.link;
  setProgramRuns(l, true);
  int waited = 0;
  for (;;) {
    if (leaveTyped(b, h)) return false;
    if (receiveKeepingKeys(l, b.console, r, kLookMs)) {
      if (programStops(r)) setProgramRuns(l, false);
      return true;
    }
    if (portHungUp(l)) break;
    waited += kLookMs;
    if (h.requestLimitMs > 0 && waited >= h.requestLimitMs) break;
    if (!h.out) present(b.console);
  }
  fail(b, h);
  return false;
}

// Esc has left a running program without its host. Download and run says
// Leave as at its end; the program itself stops only at a reset, which the
// simulated board gets at once and a real one from the user.
// The trap bytes the host had set in the program stay in the board's RAM
// through the reset: on the simulated board they are put back into its
// memory at once; a real board's user is told to load the program again.
void leaveRunningProgram(const BoardSession& b, HostService& h,
                         HostLoopForm form) {
  SerialLink& l = b.link;
  if (form == HostLoopForm::Download) sendByte(l, MonitorCommand::Leave);
  if (portIsSimulated(l)) {
    resetSimulatedBoard(l);
    setProgramRuns(l, false);
    if (Board* board = simulatedBoard(l))
      for (const auto& [address, original] : h.debug.armed)
        storeDirect(*board, address, original);
    h.debug.armed.clear();
    setMessage(b.messages, 4, "  Reset-Impuls an das simulierte Board gegeben");
  } else {
    setMessage(b.messages, 4, "DRAL-light kurz ausschalten oder RESET geben");
    if (!h.debug.armed.empty())
      setMessage(b.messages, 5,
                 "  Haltepunkte stehen noch im Programm: vor dem n\x84"
                 "chsten Start neu laden");
  }
}

}  // namespace

std::string interruptName(int n) {
  static const char* const names[] = {"SCI",
                                      "SPI",
                                      "Pulse Akku Input Edge",
                                      "Pulse Akku Output",
                                      "Timer Overflow",
                                      "TOC3",
                                      "TOC2",
                                      "TOC1",
                                      "TIC3",
                                      "TIC2",
                                      "TIC1",
                                      "RTI",
                                      "externer IRQ",
                                      "SWI"};
  return n >= 0 && n < 14 ? names[n] : "";
}

std::string registerLine(uint16_t d, uint16_t x, uint16_t y, uint16_t s,
                         uint8_t ccr, uint16_t breakpoint) {
  static const char bits[] = "CVZNIHXS";
  std::string line = "A=" + hexWord(d) + "  X=" + hexWord(x) +
                     "  Y=" + hexWord(y) + "  S=" + hexWord(s) + "   ";
  for (int b = 7; b >= 0; --b) {
    line += ' ';
    line += bits[b];
    line += (ccr >> b) & 1 ? '1' : '0';
  }
  if (breakpoint != 0) line += "    BKPT=" + hexWord(breakpoint);
  return line;
}

bool showRegisters(const BoardSession& b, HostService& h) {
  UserRegisters r;
  if (!readUserRegisters(b, h, r)) return false;
  h.currentAddress = r.pc;
  printLine(b, h, registerLine(r.d, r.x, r.y, r.s, r.ccr, h.breakpointAddress));
  return true;
}

void hostServiceStep(const BoardSession& b, HostService& h) {
  SerialLink& l = b.link;
  uint8_t r = 0;
  if (!receiveRequest(b, h, r)) return;
  switch (r) {
    case HostRequest::Ready:
      h.commandMode = true;
      h.stop = true;
      break;
    case HostRequest::KeyQuery: {
      if (h.out) flushOutput(b, h);  // a prompt before the program polls
      bool waiting = h.in ? inputWaiting(h.in) : keyWaiting(b.console);
      sendByte(l, waiting ? KeyAnswer::KeyWaiting : KeyAnswer::NoKey);
      break;
    }
    case HostRequest::KeyRead: {
      if (!h.out) present(b.console);
      uint8_t key = 0;
      if (programKey(b, h, key)) sendByte(l, key);
      break;
    }
    case HostRequest::TraceStep:
      putBackProgram(b, h);  // the trace shows the program as it is
      traceReport(b, h);
      break;
    case HostRequest::IllegalOpcode:
      illegalOpcodeReport(b, h);
      break;
    case HostRequest::Interrupt:
      interruptReport(b, h);
      break;
    case HostRequest::Breakpoint:
      breakpointReport(b, h);
      break;
    case HostRequest::Cursor:
      placeCursor(b, h);
      break;
    default:
      sendByte(l, r);
      show(b, h, r);
      // The screen follows the output whenever the board pauses.
      if (!h.out && !byteWaiting(l)) present(b.console);
      break;
  }
  // The program stands still: no breakpoint byte of the host stays in it.
  if (h.commandMode) putBackProgram(b, h);
}

void runHostService(const BoardSession& b, HostService& h, HostLoopForm form) {
  void (*step)(const BoardSession&, HostService&) = h.commandStep;
  if (!step && !h.out) step = commandStep;
  while (!h.done && !h.failed) {
    if (h.commandMode) {
      if (form != HostLoopForm::Monitor && h.stop) break;
      if (!step) break;
      step(b, h);
    } else {
      hostServiceStep(b, h);
    }
  }
  if (form == HostLoopForm::Download && !h.failed)
    sendByte(b.link, MonitorCommand::Leave);
  if (h.escaped) leaveRunningProgram(b, h, form);
  if (!h.out) present(b.console);
}

void hostServiceLoop(Workbench& wb) {
  HostService h;
  runHostService(boardSession(wb), h, HostLoopForm::Eeprom);
}
