#include "monitor/board_exchange.h"

#include "link/serial_port.h"
#include "monitor/disassembler.h"
#include "shell/workbench.h"

namespace {
// The board answers a command within a few milliseconds. For that long
// the keyboard is not looked at, so that a key typed meanwhile (Esc for
// the pause check of a listing) stays for the command; only a board
// that keeps the workbench waiting longer can be left with Esc.
constexpr int kQuickAnswerMs = 300;
}  // namespace

bool receiveKeepingKeys(Workbench& wb, uint8_t& v, int limitMs) {
  Console& con = wb.console;
  std::deque<uint8_t> typed;
  typed.swap(con.keys);
  Terminal* terminal = con.terminal;
  con.terminal = nullptr;
  bool ok = receiveByte(wb, v, limitMs);
  con.terminal = terminal;
  typed.swap(con.keys);
  return ok;
}

bool awaitByte(Workbench& wb, HostService& h, uint8_t& v) {
  v = 0;
  if (h.failed) return false;
  if (receiveKeepingKeys(wb, v, kQuickAnswerMs) ||
      receiveByte(wb, v, kReceiveLimitMs - kQuickAnswerMs))
    return true;
  setMessage(wb.messages, 3, "  " + receiveFailure(wb));
  h.failed = true;
  return false;
}

bool awaitWord(Workbench& wb, HostService& h, uint16_t& v) {
  uint8_t high = 0, low = 0;
  bool ok = awaitByte(wb, h, high) && awaitByte(wb, h, low);
  v = static_cast<uint16_t>(high << 8 | low);
  return ok;
}

void setBoardPointer(Workbench& wb, uint16_t address) {
  sendByte(wb, 0x00);
  sendWord(wb, address);
}

uint8_t readBoardByte(Workbench& wb, HostService& h, uint16_t& address) {
  uint8_t v = 0;
  if (!h.failed) {
    sendByte(wb, 0x02);
    sendByte(wb, 0x01);
    awaitByte(wb, h, v);
  }
  ++address;
  return v;
}

bool readUserRegisters(Workbench& wb, HostService& h, UserRegisters& r) {
  if (h.failed) return false;
  sendByte(wb, 0x04);
  return awaitWord(wb, h, r.pc) && awaitWord(wb, h, r.d) &&
         awaitWord(wb, h, r.x) && awaitWord(wb, h, r.y) &&
         awaitWord(wb, h, r.s) && awaitByte(wb, h, r.ccr);
}

void writeUserRegisters(Workbench& wb, const UserRegisters& r) {
  sendByte(wb, 0x03);
  sendWord(wb, r.d);
  sendWord(wb, r.x);
  sendWord(wb, r.y);
  sendWord(wb, r.s);
  sendByte(wb, r.ccr);
}

namespace {
struct BoardReader {
  Workbench* wb;
  HostService* h;
  uint16_t* address;
};
uint8_t readThroughBoard(void* ctx) {
  BoardReader& r = *static_cast<BoardReader*>(ctx);
  return readBoardByte(*r.wb, *r.h, *r.address);
}
}  // namespace

std::string boardInstruction(Workbench& wb, HostService& h, uint16_t& address) {
  BoardReader reader{&wb, &h, &address};
  uint16_t at = address;
  return formatDisassemblyLine(
      disassembleInstruction(at, {readThroughBoard, &reader}));
}
