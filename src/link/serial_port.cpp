#include "link/serial_port.h"

#include <thread>

#include "link/device_port.h"
#include "link/sim_port.h"
#include "platform/files.h"
#include "shell/workbench.h"

namespace {

// The terminal is looked at no more often than this while a wait runs.
constexpr std::chrono::milliseconds kKeyLookInterval{10};

bool escapeTyped(void* ctx) {
  Workbench& wb = *static_cast<Workbench*>(ctx);
  Console& con = wb.console;
  if (con.keys.empty() && con.terminal) {
    auto now = std::chrono::steady_clock::now();
    SerialLink& l = serialLink(wb);
    if (now - l.keyLookAt < kKeyLookInterval) return false;
    l.keyLookAt = now;
  }
  if (keyWaiting(con) && con.keys.front() == Key::Esc) {
    con.keys.pop_front();
    return true;
  }
  return false;
}

bool portOpen(const SerialLink& l) {
  return l.simulated ? !!l.board : l.fd >= 0;
}

}  // namespace

SerialLink::~SerialLink() {
  if (board) simFinishWork(*this);
  deviceClose(*this);
}

SerialLink& serialLink(Workbench& wb) {
  if (!wb.serialLink) wb.serialLink = std::make_shared<SerialLink>();
  return *wb.serialLink;
}

unsigned portDivisor(int speedCode, int32_t speed) {
  if (speed <= 0) return 0;
  uint32_t d = (speedCode == kSlowSpeed ? 96u : 12u) * 8000000u /
               static_cast<uint32_t>(speed);
  return d > 0xFFFF ? 0 : d;
}

std::string portDevice(uint8_t com, const std::string& port) {
  if (equalsIgnoreCase(port, "SIM")) return "SIM";
  if (!port.empty()) return port;
  if (com == 0) return "";
  if (com <= 4) return "/dev/ttyS" + std::to_string(com - 1);
  return "/dev/ttyUSB" + std::to_string(com - 5);
}

bool openPort(Workbench& wb, int speedCode) {
  SerialLink& l = serialLink(wb);
  l.error.clear();
  std::string device = portDevice(wb.settings.com, wb.settings.port);
  unsigned divisor = portDivisor(speedCode, wb.settings.speed);
  bool ok = false;
  if (device.empty()) {
    l.error = "COM=0: keine serielle Schnittstelle gew\x84hlt (PORT fehlt)";
  } else if (divisor == 0) {
    l.error = "SPEED=" + std::to_string(wb.settings.speed) +
              " ergibt keine Baudrate der Schnittstelle";
  } else if (device == "SIM") {
    deviceClose(l);
    l.simulated = true;
    l.divisor = divisor;
    ok = simOpen(wb, l, divisor);
  } else {
    l.simulated = false;
    ok = deviceOpen(l, device, divisor);
  }
  if (!ok) setMessage(wb.messages, 5, l.error);
  return ok;
}

bool byteWaiting(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  if (!portOpen(l)) return false;
  return l.simulated ? simByteWaiting(l) : deviceByteWaiting(l);
}

bool receiveByte(Workbench& wb, uint8_t& value, int limitMs) {
  SerialLink& l = serialLink(wb);
  value = 0;
  l.escaped = false;
  if (!portOpen(l)) return false;
  int r = l.simulated ? simReceive(l, value, limitMs, escapeTyped, &wb)
                      : deviceReceive(l, value, limitMs, escapeTyped, &wb);
  if (r != 0) value = 0;
  l.escaped = r == 2;
  return r == 0;
}

bool receiveWord(Workbench& wb, uint16_t& value, int limitMs) {
  uint8_t hi = 0, lo = 0;
  value = 0;
  if (!receiveByte(wb, hi, limitMs) || !receiveByte(wb, lo, limitMs))
    return false;
  value = static_cast<uint16_t>(hi << 8 | lo);
  return true;
}

void sendByte(Workbench& wb, uint8_t value) {
  SerialLink& l = serialLink(wb);
  if (!portOpen(l)) return;
  if (l.simulated)
    simSend(l, value);
  else
    deviceSend(l, value);
}

void sendWord(Workbench& wb, uint16_t value) {
  sendByte(wb, value >> 8);
  sendByte(wb, value & 0xFF);
}

void pauseMs(Workbench& wb, int ms) {
  SerialLink& l = serialLink(wb);
  if (l.simulated && l.board)
    simPause(l, ms);
  else if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string receiveFailure(const Workbench& wb) {
  if (wb.serialLink && wb.serialLink->escaped) return "Abbruch mit Esc";
  return "Board antwortet nicht";
}

bool portIsSimulated(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  return l.simulated && l.board;
}

void setProgramRuns(Workbench& wb, bool runs) {
  SerialLink& l = serialLink(wb);
  if (l.simulated && l.board)
    simProgramRuns(l, runs);
  else
    l.programRuns = runs;
}

void finishBoardWork(Workbench& wb) {
  if (wb.serialLink && wb.serialLink->board) simFinishWork(*wb.serialLink);
}

void resetSimulatedBoard(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  if (!l.board) return;
  simAdvanceTo(l, l.board->cpu.cycles);
  resetBoard(*l.board);
}
