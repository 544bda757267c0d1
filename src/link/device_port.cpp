#include "link/device_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "link/serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds characterTime(const SerialLink& l) {
  // 10 bits at 115200 / divisor baud.
  return std::chrono::nanoseconds(
      static_cast<int64_t>(10.0 * l.divisor / 115200.0 * 1e9));
}

// A read or write error other than "try again": the device has gone (a
// pseudo-terminal whose other side was closed, an adapter pulled out).
bool hangUpError(ssize_t n) {
  return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace

bool deviceOpen(SerialLink& l, const std::string& path, unsigned divisor) {
  if (l.device.fd >= 0 && (l.device.path != path || l.device.hungUp))
    deviceClose(l);
  if (l.device.fd < 0) {
    l.device.fd =
        ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (l.device.fd < 0) {
      l.error = "Schnittstelle " + path +
                " kann nicht ge\x94"
                "ffnet werden";
      return false;
    }
    l.device.path = path;
  }
  termios tio{};
  if (tcgetattr(l.device.fd, &tio) != 0) {
    l.error = path + " ist keine serielle Schnittstelle";
    deviceClose(l);
    return false;
  }
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  // Switch the running line without flushing what has arrived.
  if (tcsetattr(l.device.fd, TCSANOW, &tio) != 0 ||
      !setDeviceBaud(l.device.fd, 115200 / divisor)) {
    l.error = "Schnittstelle " + path + " kann nicht eingestellt werden";
    deviceClose(l);
    return false;
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(l.device.fd, TIOCMBIS, &lines);  // a pseudo-terminal has no such lines
  l.divisor = divisor;
  return true;
}

void deviceClose(SerialLink& l) {
  if (l.device.fd >= 0) ::close(l.device.fd);
  l.device.fd = -1;
  l.device.path.clear();
  l.device.hungUp = false;
}

bool deviceByteWaiting(SerialLink& l) {
  if (l.device.hungUp) return false;
  int n = 0;
  if (ioctl(l.device.fd, FIONREAD, &n) == 0) return n > 0;
  pollfd p{l.device.fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

ReceiveResult deviceReceive(SerialLink& l, uint8_t& value, int limitMs,
                            bool (*escape)(void*), void* escapeCtx) {
  auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (l.device.hungUp) return ReceiveResult::TimedOut;
    ssize_t n = ::read(l.device.fd, &value, 1);
    if (n == 1) return ReceiveResult::Byte;
    if (hangUpError(n)) l.device.hungUp = true;
    auto now = Clock::now();
    if (now >= deadline) return ReceiveResult::TimedOut;
    if (escape && escape(escapeCtx)) return ReceiveResult::Escaped;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    int wait = static_cast<int>(std::min<int64_t>(left.count() + 1, 20));
    pollfd p{l.device.fd, POLLIN, 0};
    // A port whose other end has gone says so at once and for good. A
    // pseudo-terminal whose master has closed still calls itself readable
    // and reads nothing: what was sent before the hang-up is still taken,
    // and once nothing more is there the port has hung up.
    if (::poll(&p, 1, wait) > 0 &&
        (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      if (::read(l.device.fd, &value, 1) == 1) return ReceiveResult::Byte;
      l.device.hungUp = true;
      return ReceiveResult::TimedOut;
    }
  }
}

void deviceSend(SerialLink& l, uint8_t value) {
  // Like the PC's UART: the byte goes when the one before it has started,
  // so that at most two are on their way and the host keeps the line's
  // pace instead of filling the driver's buffer.
  if (l.device.hungUp) return;
  auto ct = characterTime(l);
  auto now = Clock::now();
  if (l.device.lineFreeAt - ct > now)
    std::this_thread::sleep_until(l.device.lineFreeAt - ct);
  for (int tries = 0; tries < 1000; ++tries) {
    ssize_t n = ::write(l.device.fd, &value, 1);
    if (n == 1) break;
    if (hangUpError(n)) {
      l.device.hungUp = true;
      return;
    }
    pollfd p{l.device.fd, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
  now = Clock::now();
  l.device.lineFreeAt =
      (l.device.lineFreeAt > now ? l.device.lineFreeAt : now) + ct;
}
