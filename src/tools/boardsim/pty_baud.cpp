// The rate set on a terminal, also one without a termios constant (Linux
// termios2; kept apart from <termios.h>, which clashes with it).
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "tools/boardsim/boardsim_pty.h"

unsigned terminalBaud(int fd) {
  struct termios2 tio;
  if (ioctl(fd, TCGETS2, &tio) != 0) return 0;
  return tio.c_ospeed;
}
