#include "monitor/board_exchange.h"

#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "monitor/disassembler.h"
#include "platform/console.h"
#include "shell/message_lines.h"

namespace {
// The board answers a command within a few milliseconds. For that long
// the keyboard is not looked at, so that a key typed meanwhile (Esc for
// the pause check of a listing) stays for the command; only a board
// that keeps the workbench waiting longer can be left with Esc.
constexpr int kQuickAnswerMs = 300;
}  // namespace

bool receiveKeepingKeys(SerialLink& link, Console& con, uint8_t& v,
                        int limitMs) {
  std::deque<uint8_t> typed;
  typed.swap(con.keys);
  Terminal* terminal = con.terminal;
  con.terminal = nullptr;
  bool ok = receiveByte(link, con, v, limitMs);
  con.terminal = terminal;
  typed.swap(con.keys);
  return ok;
}

bool awaitByte(const BoardSession& b, HostService& h, uint8_t& v) {
  SerialLink& l = b.link;
  v = 0;
  if (h.failed) return false;
  if (receiveKeepingKeys(l, b.console, v, kQuickAnswerMs) ||
      receiveByte(l, b.console, v, kReceiveLimitMs - kQuickAnswerMs))
    return true;
  setMessage(b.messages, 3, "  " + receiveFailure(l));
  h.failed = true;
  return false;
}

bool awaitWord(const BoardSession& b, HostService& h, uint16_t& v) {
  uint8_t high = 0, low = 0;
  bool ok = awaitByte(b, h, high) && awaitByte(b, h, low);
  v = static_cast<uint16_t>(high << 8 | low);
  return ok;
}

void setBoardPointer(SerialLink& l, uint16_t address) {
  sendByte(l, MonitorCommand::SetPointer);
  sendWord(l, address);
}

uint8_t readBoardByte(const BoardSession& b, HostService& h,
                      uint16_t& address) {
  SerialLink& l = b.link;
  uint8_t v = 0;
  if (!h.failed) {
    sendByte(l, MonitorCommand::Read);
    sendByte(l, 1);
    awaitByte(b, h, v);
  }
  ++address;
  return v;
}

bool readUserRegisters(const BoardSession& b, HostService& h,
                       UserRegisters& r) {
  if (h.failed) return false;
  sendByte(b.link, MonitorCommand::SendRegisters);
  return awaitWord(b, h, r.pc) && awaitWord(b, h, r.d) &&
         awaitWord(b, h, r.x) && awaitWord(b, h, r.y) && awaitWord(b, h, r.s) &&
         awaitByte(b, h, r.ccr);
}

void writeUserRegisters(SerialLink& l, const UserRegisters& r) {
  sendByte(l, MonitorCommand::SetRegisters);
  sendWord(l, r.d);
  sendWord(l, r.x);
  sendWord(l, r.y);
  sendWord(l, r.s);
  sendByte(l, r.ccr);
}

namespace {
struct BoardReader {
  const BoardSession* session;
  HostService* h;
  uint16_t* address;
};
uint8_t readThroughBoard(void* ctx) {
  BoardReader& r = *static_cast<BoardReader*>(ctx);
  return readBoardByte(*r.session, *r.h, *r.address);
}
}  // namespace

DisassemblyLine boardDisassembly(const BoardSession& b, HostService& h,
                                 uint16_t& address) {
  BoardReader reader{&b, &h, &address};
  uint16_t at = address;
  return disassembleInstruction(at, {readThroughBoard, &reader});
}

std::string boardInstruction(const BoardSession& b, HostService& h,
                             uint16_t& address) {
  return formatDisassemblyLine(boardDisassembly(b, h, address));
}
