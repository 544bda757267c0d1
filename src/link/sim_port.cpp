#include "link/sim_port.h"

#include <cmath>
#include <thread>

#include "board/board_state_file.h"
#include "image/code_image.h"
#include "link/line_fault.h"
#include "link/serial_port.h"
#include "platform/files.h"
#include "shell/workbench.h"

namespace {

using Clock = std::chrono::steady_clock;

// In paced use the board catches up with the clock after the workbench
// did something else, but by no more than this much board time.
constexpr double kCatchUpSeconds = 60;
// The host's own work between two exchanges (drawing a character, say)
// costs it no board time below this; a host that was away longer (waiting
// for a key) finds the board that much further on.
constexpr double kHostLatencyMs = 5;
// A paced wait looks at the line, the clock and the keyboard this often;
// an unpaced one lets this much board time pass between looks at the
// keyboard.
constexpr double kPacedLookMs = 1;
constexpr double kUnpacedLookMs = 20;
// Put away, the board gets its time to finish its work: it is done once
// it has written nothing and had nothing on its line for kSettleQuietMs,
// and a program that writes without end is cut off after kSettleLimitMs.
constexpr double kSettleStepMs = 5;
constexpr double kSettleQuietMs = 200;
constexpr double kSettleLimitMs = 5000;

bool paced(const SerialLink& l) { return l.realTime && l.programRuns; }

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
  if (!paced(l)) return;
  uint64_t w = wallCycle(l);
  if (w > l.board->cpu.cycles + cyclesFor(l, kHostLatencyMs)) runTo(l, w);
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
  if (paced(l)) {
    // The board never runs ahead of the clock; where it has fallen behind
    // (the host slept too long) it runs on without sleeping, so that the
    // lag does not add up.
    uint64_t w = wallCycle(l);
    if (cycle > w)
      std::this_thread::sleep_for(
          std::chrono::duration<double>((cycle - w) / eHz(l)));
  }
  runTo(l, cycle);
}

void simProgramRuns(SerialLink& l, bool runs) {
  if (runs && !l.programRuns) {
    l.paceWall = std::chrono::steady_clock::now();
    l.paceCycle = l.board->cpu.cycles;
  }
  l.programRuns = runs;
}

void simFinishWork(SerialLink& l) {
  Board& b = *l.board;
  const uint64_t step = cyclesFor(l, kSettleStepMs);
  const uint64_t quiet = cyclesFor(l, kSettleQuietMs);
  const uint64_t limit = b.cpu.cycles + cyclesFor(l, kSettleLimitMs);
  uint64_t lastBusy = b.cpu.cycles;
  while (b.cpu.cycles < limit && b.cpu.cycles - lastBusy < quiet) {
    runBoard(b, b.cpu.cycles + step);
    // A change is saved (and the flag cleared) at once; without a state
    // file the flag stays and says nothing new.
    bool changed = b.stateChanged && !l.statePath.empty();
    if (changed || writingNonVolatile(b) ||
        static_cast<double>(b.cpu.cycles) < b.rxLine.freeAt)
      lastBusy = b.cpu.cycles;
    saveIfChanged(l);
  }
  hostReceive(l.uart, b, static_cast<double>(b.cpu.cycles));
  if (l.programRuns) {  // the clock goes on from here
    l.paceWall = std::chrono::steady_clock::now();
    l.paceCycle = b.cpu.cycles;
  }
}

bool simOpen(Workbench& wb, SerialLink& l, unsigned divisor) {
  BoardOptions opt;
  opt.crystal = static_cast<uint32_t>(wb.settings.speed);
  opt.memory = memoryKind(wb.settings.memory);
  opt.normalModeJumper = l.normalModeJumper || wb.settings.jumper == "NORMAL";
  bool same = l.board && l.boardOptions.crystal == opt.crystal &&
              l.boardOptions.memory == opt.memory &&
              l.boardOptions.normalModeJumper == opt.normalModeJumper;
  l.realTime = !wb.batch;
  if (!same) {
    if (l.board) simFinishWork(l);
    l.board.reset();
    l.programRuns = false;
    std::string romPath =
        l.romPath.empty() ? wb.programDir + "BOOTROM.DCD" : l.romPath;
    std::vector<uint8_t> rom;
    if (!loadRom(wb, romPath, rom, l.error)) return false;
    if (l.statePath.empty()) l.statePath = boardStateFile(wb.programDir);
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
    catchUp(l);             // a program started standalone ran meanwhile
    l.programRuns = false;  // the protocol that opens the port takes over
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
  if (!paced(l)) {
    runTo(l, l.board->cpu.cycles + l.pollQuantum);
    l.pollQuantum = std::min(l.pollQuantum * 2, cyclesFor(l, 1));
  }
  return !l.uart.received.empty();
}

int simReceive(SerialLink& l, uint8_t& value, int limitMs,
               bool (*escape)(void*), void* escapeCtx) {
  Board& b = *l.board;
  catchUp(l);
  const uint64_t deadline = b.cpu.cycles + cyclesFor(l, limitMs);
  const uint64_t look = cyclesFor(l, paced(l) ? kPacedLookMs : kUnpacedLookMs);
  for (;;) {
    hostReceive(l.uart, b, static_cast<double>(b.cpu.cycles));
    if (!l.uart.received.empty()) {
      value = l.uart.received.front();
      l.uart.received.pop_front();
      return 0;
    }
    if (b.cpu.cycles >= deadline) return 1;
    if (escape && escape(escapeCtx)) return 2;
    // The board runs up to the moment a byte on its way is complete; one
    // that is not on the line yet stops the run as it starts, so that the
    // host takes every byte the moment it has arrived.
    uint64_t target = std::min(deadline, b.cpu.cycles + look);
    double next = hostNextReceive(l.uart, b);
    if (next < static_cast<double>(target))
      target =
          std::max(static_cast<uint64_t>(std::ceil(next)), b.cpu.cycles + 1);
    b.endOnTransmit = true;
    simAdvanceTo(l, target);
    b.endOnTransmit = false;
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
