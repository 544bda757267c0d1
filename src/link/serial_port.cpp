#include "link/serial_port.h"

#include <thread>

#include "link/device_port.h"
#include "link/sim_port.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/message_lines.h"
#include "shell/settings.h"

namespace {

// The terminal is looked at no more often than this while a wait runs.
constexpr std::chrono::milliseconds kKeyLookInterval{10};

struct EscapeWatch {
  SerialLink* link;
  Console* con;
};

bool escapeTyped(void* ctx) {
  EscapeWatch& w = *static_cast<EscapeWatch*>(ctx);
  Console& con = *w.con;
  if (con.keys.empty() && con.terminal) {
    auto now = std::chrono::steady_clock::now();
    SerialLink& l = *w.link;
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
  return l.simulated ? l.sim && l.sim->board : l.device.fd >= 0;
}

}  // namespace

SerialLink::SerialLink() = default;

SerialLink::~SerialLink() {
  if (sim && sim->board) simFinishWork(*this);
  deviceClose(*this);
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

bool openPort(SerialLink& l, const Settings& settings, int speedCode,
              MessageLines& messages) {
  l.error.clear();
  std::string device = portDevice(settings.com, settings.port);
  unsigned divisor = portDivisor(speedCode, settings.speed);
  bool ok = false;
  if (device.empty()) {
    l.error = "COM=0: keine serielle Schnittstelle gew\x84hlt (PORT fehlt)";
  } else if (divisor == 0) {
    l.error = "SPEED=" + std::to_string(settings.speed) +
              " ergibt keine Baudrate der Schnittstelle";
  } else if (device == "SIM") {
    deviceClose(l);
    l.simulated = true;
    l.divisor = divisor;
    SimSetup setup{
        settings.speed, settings.memory,
        l.boardSetup.normalModeJumper || settings.jumper == "NORMAL"};
    ok = simOpen(l, setup, divisor, messages);
  } else {
    l.simulated = false;
    ok = deviceOpen(l, device, divisor);
  }
  if (!ok) setMessage(messages, 5, l.error);
  return ok;
}

bool byteWaiting(SerialLink& l) {
  if (!portOpen(l)) return false;
  return l.simulated ? simByteWaiting(l) : deviceByteWaiting(l);
}

bool receiveByte(SerialLink& l, Console& con, uint8_t& value, int limitMs) {
  value = 0;
  l.escaped = false;
  if (!portOpen(l)) return false;
  EscapeWatch watch{&l, &con};
  ReceiveResult r = l.simulated
                        ? simReceive(l, value, limitMs, escapeTyped, &watch)
                        : deviceReceive(l, value, limitMs, escapeTyped, &watch);
  if (r != ReceiveResult::Byte) value = 0;
  l.escaped = r == ReceiveResult::Escaped;
  return r == ReceiveResult::Byte;
}

bool receiveWord(SerialLink& l, Console& con, uint16_t& value, int limitMs) {
  uint8_t hi = 0, lo = 0;
  value = 0;
  if (!receiveByte(l, con, hi, limitMs) || !receiveByte(l, con, lo, limitMs))
    return false;
  value = static_cast<uint16_t>(hi << 8 | lo);
  return true;
}

void sendByte(SerialLink& l, uint8_t value) {
  if (!portOpen(l)) return;
  if (l.simulated)
    simSend(l, value);
  else
    deviceSend(l, value);
}

void sendWord(SerialLink& l, uint16_t value) {
  sendByte(l, value >> 8);
  sendByte(l, value & 0xFF);
}

void pauseMs(SerialLink& l, int ms) {
  if (l.simulated && simulatedBoard(l))
    simPause(l, ms);
  else if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string receiveFailure(const SerialLink& l) {
  return l.escaped ? "Abbruch mit Esc" : "Board antwortet nicht";
}

bool portHungUp(const SerialLink& l) { return l.device.hungUp; }

bool portIsSimulated(const SerialLink& l) {
  return l.simulated && l.sim && l.sim->board;
}

void setProgramRuns(SerialLink& l, bool runs) {
  if (!l.sim || !l.sim->board) return;  // nothing is paced on a device
  if (l.simulated)
    simProgramRuns(*l.sim, runs);
  else
    l.sim->programRuns = runs;
}

void finishBoardWork(SerialLink& l) {
  if (simulatedBoard(l)) simFinishWork(l);
}

void resetSimulatedBoard(SerialLink& l) {
  Board* b = simulatedBoard(l);
  if (!b) return;
  simAdvanceTo(l, b->cpu.cycles);
  resetBoard(*b);
  simSetStackLimit(*l.sim, 0);  // the program loaded next sets its own
}

void setStackLimit(SerialLink& l, uint32_t variablesEnd) {
  if (simulatedBoard(l))
    simSetStackLimit(*l.sim, variablesEnd > 0xFFFF
                                 ? 0
                                 : static_cast<uint16_t>(variablesEnd));
}

bool takeStackOverflow(SerialLink& l) {
  Board* b = simulatedBoard(l);
  if (!b || !l.simulated) return false;
  bool overflow = b->cpu.stackOverflow;
  b->cpu.stackOverflow = false;
  return overflow;
}
