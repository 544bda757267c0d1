#include "platform/clock.h"

#include <cerrno>
#include <ctime>

TimeOfDay timeOfDay() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  TimeOfDay t;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
  t.hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return t;
}

void pauseMilliseconds(unsigned ms) {
  struct timespec rest;
  rest.tv_sec = ms / 1000;
  rest.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}
