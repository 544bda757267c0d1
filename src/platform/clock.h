// The host clock: the time of day to a hundredth of a second and a pause
// of some milliseconds.
#pragma once

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

TimeOfDay timeOfDay();
// Sleeps for ms milliseconds of host time (not shortened by signals).
void pauseMilliseconds(unsigned ms);
