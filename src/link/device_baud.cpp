// Any baud rate through the Linux termios2 interface. Kept apart because
// <asm/termbits.h> and <termios.h> cannot be included together.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "link/device_port.h"

bool setDeviceBaud(int fd, unsigned baud) {
  struct termios2 tio;
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~CBAUD;
  tio.c_cflag |= BOTHER;
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
  tio.c_cflag &= ~(CBAUD << IBSHIFT);
  tio.c_cflag |= BOTHER << IBSHIFT;
  return ioctl(fd, TCSETS2, &tio) == 0;
}
