#include "link/sim_port.h"

#include <cmath>
#include <thread>

#include "board/board_state_file.h"
#include "image/code_image.h"
#include "link/line_fault.h"
#include "link/serial_port.h"
#include "platform/files.h"
#include "shell/message_lines.h"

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

bool paced(const SimulatedBoard& s) { return s.realTime && s.programRuns; }

double eHz(const SimulatedBoard& s) { return eClockHz(*s.board); }

uint64_t cyclesFor(const SimulatedBoard& l, double ms) {
  if (!(ms > 0)) return 0;
  return static_cast<uint64_t>(std::ceil(ms * eHz(l) / 1000));
}

uint64_t wallCycle(SimulatedBoard& l) {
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
  Board& b = *l.sim->board;
  std::string& path = l.boardSetup.statePath;
  if (!b.stateChanged || path.empty()) return;
  std::string error;
  if (!saveBoardState(b, path, error)) path.clear();
}

void runTo(SerialLink& l, uint64_t cycle) {
  Board& b = *l.sim->board;
  if (cycle > b.cpu.cycles) runBoard(b, cycle);
  hostReceive(l.sim->uart, b, static_cast<double>(b.cpu.cycles));
  saveIfChanged(l);
}

void catchUp(SerialLink& l) {
  SimulatedBoard& s = *l.sim;
  if (!paced(s)) return;
  uint64_t w = wallCycle(s);
  if (w > s.board->cpu.cycles + cyclesFor(s, kHostLatencyMs)) runTo(l, w);
}

ExternalMemory memoryKind(const std::string& memory) {
  if (memory == "EEPR256") return ExternalMemory::Eepr256;
  if (memory == "EEPR256S") return ExternalMemory::Eepr256s;
  return ExternalMemory::Ram;
}

bool loadRom(const std::string& path, std::vector<uint8_t>& rom,
             std::string& error) {
  CodeImage img;
  ScreenGrid aside;  // the reason stands in link.error
  if (!readCodeFile(img, path, aside)) {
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

Board* simulatedBoard(SerialLink& l) {
  return l.sim ? l.sim->board.get() : nullptr;
}

void simAdvanceTo(SerialLink& l, uint64_t cycle) {
  SimulatedBoard& s = *l.sim;
  if (paced(s)) {
    // The board never runs ahead of the clock; where it has fallen behind
    // (the host slept too long) it runs on without sleeping, so that the
    // lag does not add up.
    uint64_t w = wallCycle(s);
    if (cycle > w)
      std::this_thread::sleep_for(
          std::chrono::duration<double>((cycle - w) / eHz(s)));
  }
  runTo(l, cycle);
}

void simProgramRuns(SimulatedBoard& s, bool runs) {
  if (runs && !s.programRuns) {
    s.paceWall = std::chrono::steady_clock::now();
    s.paceCycle = s.board->cpu.cycles;
  }
  s.programRuns = runs;
  s.board->cpu.stackLimit = runs ? s.stackLimit : 0;
}

void simSetStackLimit(SimulatedBoard& s, uint16_t limit) {
  s.stackLimit = limit;
  simProgramRuns(s, s.programRuns);
}

void simFinishWork(SerialLink& l) {
  SimulatedBoard& s = *l.sim;
  Board& b = *s.board;
  const uint64_t step = cyclesFor(s, kSettleStepMs);
  const uint64_t quiet = cyclesFor(s, kSettleQuietMs);
  const uint64_t limit = b.cpu.cycles + cyclesFor(s, kSettleLimitMs);
  uint64_t lastBusy = b.cpu.cycles;
  while (b.cpu.cycles < limit && b.cpu.cycles - lastBusy < quiet) {
    runBoard(b, b.cpu.cycles + step);
    // A change is saved (and the flag cleared) at once; without a state
    // file the flag stays and says nothing new.
    bool changed = b.stateChanged && !l.boardSetup.statePath.empty();
    if (changed || writingNonVolatile(b) ||
        static_cast<double>(b.cpu.cycles) < b.rxLine.freeAt)
      lastBusy = b.cpu.cycles;
    saveIfChanged(l);
  }
  hostReceive(s.uart, b, static_cast<double>(b.cpu.cycles));
  if (s.programRuns) {  // the clock goes on from here
    s.paceWall = std::chrono::steady_clock::now();
    s.paceCycle = b.cpu.cycles;
  }
}

bool simOpen(SerialLink& l, const SimSetup& setup, unsigned divisor,
             MessageLines& messages) {
  BoardOptions opt;
  opt.crystal = static_cast<uint32_t>(setup.crystal);
  opt.memory = memoryKind(setup.memory);
  opt.normalModeJumper = setup.normalModeJumper;
  bool same = simulatedBoard(l) && l.sim->options.crystal == opt.crystal &&
              l.sim->options.memory == opt.memory &&
              l.sim->options.normalModeJumper == opt.normalModeJumper;
  if (!same) {
    if (simulatedBoard(l)) simFinishWork(l);
    l.sim.reset();
    SimBoardSetup& from = l.boardSetup;
    std::string romPath =
        from.romPath.empty() ? from.boardDir + "BOOTROM.DCD" : from.romPath;
    std::vector<uint8_t> rom;
    if (!loadRom(romPath, rom, l.error)) return false;
    if (from.statePath.empty()) from.statePath = boardStateFile(from.boardDir);
    l.sim = std::make_unique<SimulatedBoard>();
    SimulatedBoard& s = *l.sim;
    s.board = createBoard(opt, rom);
    std::string error;
    if (!loadBoardState(*s.board, from.statePath, error)) {
      from.statePath.clear();  // leave the unreadable file alone
      setMessage(messages, 6, error);
    }
    resetBoard(*s.board);  // CONFIG from the stored EEPROM cell
    s.options = opt;
    s.uart.rx.pos = static_cast<double>(s.board->cpu.cycles);
    s.paceWall = std::chrono::steady_clock::now();
    s.paceCycle = s.board->cpu.cycles;
    s.realTime = l.boardSetup.interactive;
  } else {
    l.sim->realTime = l.boardSetup.interactive;
    catchUp(l);  // a program started standalone ran meanwhile
    // The protocol that opens the port takes over (and the stack guard,
    // which is the program's, is off while it does).
    simProgramRuns(*l.sim, false);
  }
  SimulatedBoard& s = *l.sim;
  setHostDivisor(s.uart, *s.board, divisor);
  s.pollQuantum = cyclesFor(s, 0.1);
  return true;
}

bool simByteWaiting(SerialLink& l) {
  SimulatedBoard& s = *l.sim;
  catchUp(l);
  hostReceive(s.uart, *s.board, static_cast<double>(s.board->cpu.cycles));
  if (!s.uart.received.empty()) {
    s.pollQuantum = cyclesFor(s, 0.1);
    return true;
  }
  if (!paced(s)) {
    runTo(l, s.board->cpu.cycles + s.pollQuantum);
    s.pollQuantum = std::min(s.pollQuantum * 2, cyclesFor(s, 1));
  }
  return !s.uart.received.empty();
}

ReceiveResult simReceive(SerialLink& l, uint8_t& value, int limitMs,
                         bool (*escape)(void*), void* escapeCtx) {
  SimulatedBoard& s = *l.sim;
  Board& b = *s.board;
  catchUp(l);
  const uint64_t deadline = b.cpu.cycles + cyclesFor(s, limitMs);
  const uint64_t look = cyclesFor(s, paced(s) ? kPacedLookMs : kUnpacedLookMs);
  for (;;) {
    hostReceive(s.uart, b, static_cast<double>(b.cpu.cycles));
    if (!s.uart.received.empty()) {
      value = s.uart.received.front();
      s.uart.received.pop_front();
      return ReceiveResult::Byte;
    }
    if (b.cpu.cycles >= deadline) return ReceiveResult::TimedOut;
    if (escape && escape(escapeCtx)) return ReceiveResult::Escaped;
    // The board runs up to the moment a byte on its way is complete; one
    // that is not on the line yet stops the run as it starts, so that the
    // host takes every byte the moment it has arrived.
    uint64_t target = std::min(deadline, b.cpu.cycles + look);
    double next = hostNextReceive(s.uart, b);
    if (next < static_cast<double>(target))
      target =
          std::max(static_cast<uint64_t>(std::ceil(next)), b.cpu.cycles + 1);
    b.endOnTransmit = true;
    simAdvanceTo(l, target);
    b.endOnTransmit = false;
  }
}

void simSend(SerialLink& l, uint8_t value) {
  SimulatedBoard& s = *l.sim;
  Board& b = *s.board;
  catchUp(l);
  double now = static_cast<double>(b.cpu.cycles);
  if (!passLineFault(l.fault, value)) return;
  double free = hostSend(s.uart, b, now, value);
  if (free > now) simAdvanceTo(l, static_cast<uint64_t>(std::ceil(free)));
  s.pollQuantum = cyclesFor(s, 0.1);
}

void simPause(SerialLink& l, int ms) {
  if (ms <= 0) return;
  simAdvanceTo(l, l.sim->board->cpu.cycles + cyclesFor(*l.sim, ms));
}
