#include "link/sim_port.h"

#include <cmath>
#include <thread>

#include "board/board_state_file.h"
#include "link/line_fault.h"
#include "link/serial_port.h"
#include "shell/code_image.h"
#include "shell/workbench.h"

namespace {

using Clock = std::chrono::steady_clock;

// In paced use the board catches up with the clock after the workbench
// did something else, but by no more than this much board time.
constexpr double kCatchUpSeconds = 60;

double eHz(const SerialLink& l) { return eClockHz(*l.board); }

uint64_t cyclesFor(const SerialLink& l, double ms) {
  if (!(ms > 0)) return 0;
  return static_cast<uint64_t>(std::ceil(ms * eHz(l) / 1000));
}

uint64_t wallCycle(SerialLink& l) {
  double s = std::chrono::duration<double>(Clock::now() - l.paceWall).count();
  uint64_t w = l.paceCycle + static_cast<uint64_t>(s * eHz(l));
  uint64_t cap = l.board->cpu.cycles + cyclesFor(l, kCatchUpSeconds * 1000);
  if (w > cap) {  // drop the time the board cannot catch up with
    l.paceWall = Clock::now();
    l.paceCycle = cap;
    w = cap;
  }
  return w;
}

void saveIfChanged(SerialLink& l) {
  if (!l.board->stateChanged || l.statePath.empty()) return;
  std::string error;
  if (!saveBoardState(*l.board, l.statePath, error)) l.statePath.clear();
}

void runTo(SerialLink& l, uint64_t cycle) {
  Board& b = *l.board;
  if (cycle > b.cpu.cycles) runBoard(b, cycle);
  hostReceive(l.uart, b, static_cast<double>(b.cpu.cycles));
  saveIfChanged(l);
}

void catchUp(SerialLink& l) {
  if (l.paced) runTo(l, wallCycle(l));
}

ExternalMemory memoryKind(const std::string& memory) {
  if (memory == "EEPR256") return ExternalMemory::Eepr256;
  if (memory == "EEPR256S") return ExternalMemory::Eepr256s;
  return ExternalMemory::Ram;
}

bool loadRom(Workbench& wb, const std::string& path, std::vector<uint8_t>& rom,
             std::string& error) {
  CodeImage img;
  if (!readCodeFile(img, path, wb.console.screen)) {
    error = "Boot-ROM " + path + " des simulierten Boards fehlt";
    return false;
  }
  rom = imageBytes(img);
  if (img.start != 0xBF00 || rom.size() < 256) {
    error = "Boot-ROM " + path + " belegt nicht $BF00..$BFFF";
    return false;
  }
  rom.resize(256);
  return true;
}

}  // namespace

void simAdvanceTo(SerialLink& l, uint64_t cycle) {
  if (l.paced) {
    uint64_t w = wallCycle(l);
    if (cycle > w)
      std::this_thread::sleep_for(
          std::chrono::duration<double>((cycle - w) / eHz(l)));
    uint64_t now = wallCycle(l);
    if (now > cycle) cycle = now;
  }
  runTo(l, cycle);
}

bool simOpen(Workbench& wb, SerialLink& l, unsigned divisor) {
  BoardOptions opt;
  opt.crystal = static_cast<uint32_t>(wb.settings.speed);
  opt.memory = memoryKind(wb.settings.memory);
  opt.normalModeJumper = l.normalModeJumper || wb.settings.jumper == "NORMAL";
  bool same = l.board && l.boardOptions.crystal == opt.crystal &&
              l.boardOptions.memory == opt.memory &&
              l.boardOptions.normalModeJumper == opt.normalModeJumper;
  l.paced = !wb.batch;
  if (!same) {
    if (l.board) saveIfChanged(l);
    l.board.reset();
    std::string romPath =
        l.romPath.empty() ? wb.programDir + "BOOTROM.DCD" : l.romPath;
    std::vector<uint8_t> rom;
    if (!loadRom(wb, romPath, rom, l.error)) return false;
    if (l.statePath.empty()) l.statePath = wb.programDir + "BOARDSIM.DAT";
    l.board = createBoard(opt, rom);
    std::string error;
    if (!loadBoardState(*l.board, l.statePath, error)) {
      l.statePath.clear();  // leave the unreadable file alone
      setMessage(wb.messages, 6, error);
    }
    resetBoard(*l.board);  // CONFIG from the stored EEPROM cell
    l.boardOptions = opt;
    l.uart = HostUart{};
    l.uart.rx.pos = static_cast<double>(l.board->cpu.cycles);
    l.paceWall = std::chrono::steady_clock::now();
    l.paceCycle = l.board->cpu.cycles;
  } else {
    catchUp(l);
  }
  setHostDivisor(l.uart, *l.board, divisor);
  l.pollQuantum = cyclesFor(l, 0.1);
  return true;
}

bool simByteWaiting(SerialLink& l) {
  catchUp(l);
  hostReceive(l.uart, *l.board, static_cast<double>(l.board->cpu.cycles));
  if (!l.uart.received.empty()) {
    l.pollQuantum = cyclesFor(l, 0.1);
    return true;
  }
  if (!l.paced) {
    runTo(l, l.board->cpu.cycles + l.pollQuantum);
    l.pollQuantum = std::min(l.pollQuantum * 2, cyclesFor(l, 1));
  }
  return !l.uart.received.empty();
}

int simReceive(SerialLink& l, uint8_t& value, int limitMs,
               bool (*escape)(void*), void* escapeCtx) {
  Board& b = *l.board;
  catchUp(l);
  uint64_t deadline = b.cpu.cycles + cyclesFor(l, limitMs);
  uint64_t chunk = cyclesFor(l, 10);
  for (;;) {
    hostReceive(l.uart, b, static_cast<double>(b.cpu.cycles));
    if (!l.uart.received.empty()) {
      value = l.uart.received.front();
      l.uart.received.pop_front();
      return 0;
    }
    if (b.cpu.cycles >= deadline) return 1;
    if (escape && escape(escapeCtx)) return 2;
    uint64_t target = std::min(deadline, b.cpu.cycles + chunk);
    double next = hostNextReceive(l.uart, b);
    if (next < static_cast<double>(target))
      target =
          std::max(static_cast<uint64_t>(std::ceil(next)), b.cpu.cycles + 1);
    simAdvanceTo(l, target);
  }
}

void simSend(SerialLink& l, uint8_t value) {
  Board& b = *l.board;
  catchUp(l);
  double now = static_cast<double>(b.cpu.cycles);
  if (!passLineFault(l, value)) return;
  double free = hostSend(l.uart, b, now, value);
  if (free > now) simAdvanceTo(l, static_cast<uint64_t>(std::ceil(free)));
  l.pollQuantum = cyclesFor(l, 0.1);
}

void simPause(SerialLink& l, int ms) {
  if (ms <= 0) return;
  simAdvanceTo(l, l.board->cpu.cycles + cyclesFor(l, ms));
}
