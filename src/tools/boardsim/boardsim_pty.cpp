#include "tools/boardsim/boardsim_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>

#include "board/host_uart.h"
#include "platform/files.h"
#include "tools/boardsim/boardsim_board.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set by the signal handlers, read by the loop.
volatile std::sig_atomic_t resetRequested = 0;
volatile std::sig_atomic_t quitRequested = 0;

void onReset(int) { resetRequested = 1; }
void onQuit(int) { quitRequested = 1; }

void installSignals() {
  struct sigaction sa {};
  sa.sa_handler = onReset;
  sigaction(SIGUSR1, &sa, nullptr);
  sa.sa_handler = onQuit;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

bool openPseudoTerminal(int& master, int& slave, std::string& path) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  const char* name = ptsname(master);
  if (!name) return false;
  path = name;
  // Kept open, so that the master stays usable while no program has the
  // slave open; raw at 1200 baud until the other side sets its own.
  slave = open(name, O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  termios tio{};
  tcgetattr(slave, &tio);
  cfmakeraw(&tio);
  cfsetispeed(&tio, B1200);
  cfsetospeed(&tio, B1200);
  tcsetattr(slave, TCSANOW, &tio);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return true;
}

struct KeyboardMode {
  bool active = false;
  termios saved{};
};

void rawKeys(KeyboardMode& k) {
  if (!isatty(0) || tcgetattr(0, &k.saved) != 0) return;
  termios t = k.saved;
  t.c_lflag &= ~(ICANON | ECHO);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  k.active = tcsetattr(0, TCSANOW, &t) == 0;
}

void restoreKeys(KeyboardMode& k) {
  if (k.active) tcsetattr(0, TCSANOW, &k.saved);
}

}  // namespace

int servePty(const BoardsimOptions& o, const std::string& programDir, FILE* out,
             FILE* err) {
  BoardsimOptions opt = o;
  if (opt.statePath.empty()) opt.statePath = boardStateFile(programDir);
  std::string error;
  auto board = makeBoardsimBoard(opt, programDir, true, error);
  if (!board) {
    std::fprintf(err, "%s\n", error.c_str());
    return 2;
  }
  Board& b = *board;
  int master = -1, slave = -1;
  std::string path;
  if (!openPseudoTerminal(master, slave, path)) {
    std::fprintf(err, "boardsim: kein Pseudo-Terminal verf\xC3\xBCgbar\n");
    return 2;
  }
  installSignals();
  KeyboardMode keys;
  rawKeys(keys);
  std::fprintf(out, "%s\n", path.c_str());
  std::fflush(out);
  std::fprintf(err, "boardsim: Board an %s (r: Reset, q: Ende)\n",
               path.c_str());

  HostUart uart;
  unsigned baud = terminalBaud(slave);
  setHostBaud(uart, b, baud ? baud : 1200);
  uart.rx.pos = static_cast<double>(b.cpu.cycles);
  std::deque<uint8_t> toBoard, toProgram;
  const double eHz = eClockHz(b);
  auto wall0 = Clock::now();
  uint64_t cycle0 = b.cpu.cycles;
  auto lastSave = wall0;
  int status = 0;
  while (!quitRequested) {
    pollfd fds[2] = {{master, POLLIN, 0}, {keys.active ? 0 : -1, POLLIN, 0}};
    poll(fds, 2, 1);
    uint8_t buf[512];
    ssize_t n;
    while (toBoard.size() < 65536 && (n = read(master, buf, sizeof buf)) > 0)
      toBoard.insert(toBoard.end(), buf, buf + n);
    if (keys.active && (fds[1].revents & POLLIN)) {
      char key = 0;
      if (read(0, &key, 1) == 1) {
        if (key == 'r' || key == 'R') resetRequested = 1;
        if (key == 'q' || key == 'Q') break;
      }
    }
    if (resetRequested) {
      resetRequested = 0;
      resetBoard(b);
      std::fprintf(err, "boardsim: Reset\n");
    }
    auto now = Clock::now();
    // The other side sets its rate before it writes; look at it in every
    // pass (about every millisecond), before its bytes go onto the line.
    {
      unsigned nb = terminalBaud(slave);
      if (nb && nb != baud) {
        baud = nb;
        setHostBaud(uart, b, baud);
      }
    }
    double elapsed = std::chrono::duration<double>(now - wall0).count();
    uint64_t target = cycle0 + static_cast<uint64_t>(elapsed * eHz);
    // Frames go out back to back at the program's rate, a little ahead.
    double horizon = static_cast<double>(target) + eHz * 0.002;
    while (!toBoard.empty() && uart.shiftFreeAt <= horizon) {
      hostSend(uart, b, static_cast<double>(b.cpu.cycles), toBoard.front());
      toBoard.pop_front();
    }
    runBoard(b, target);
    hostReceive(uart, b, static_cast<double>(b.cpu.cycles));
    while (!uart.received.empty()) {
      if (toProgram.size() < 65536) toProgram.push_back(uart.received.front());
      uart.received.pop_front();
    }
    while (!toProgram.empty()) {
      uint8_t c = toProgram.front();
      if (write(master, &c, 1) != 1) break;
      toProgram.pop_front();
    }
    if (now - lastSave > std::chrono::seconds(1)) {
      lastSave = now;
      if (!saveIfChanged(b, opt.statePath, error)) {
        std::fprintf(err, "%s\n", error.c_str());
        opt.statePath.clear();
      }
    }
  }
  if (!saveIfChanged(b, opt.statePath, error)) {
    std::fprintf(err, "%s\n", error.c_str());
    status = 1;
  }
  restoreKeys(keys);
  close(slave);
  close(master);
  return status;
}
