// A serial device through termios (the PC's COM ports, USB adapters, a
// boardsim pseudo-terminal).
#pragma once
#include <cstdint>
#include <string>

#include "link/serial_port.h"

// Opens (or keeps open) the device and sets raw 8N1, no flow control,
// DTR and RTS, 115200 / divisor baud. False with link.error set.
bool deviceOpen(SerialLink& link, const std::string& path, unsigned divisor);
void deviceClose(SerialLink& link);
bool deviceByteWaiting(SerialLink& link);
ReceiveResult deviceReceive(SerialLink& link, uint8_t& value, int limitMs,
                            bool (*escape)(void*), void* escapeCtx);
void deviceSend(SerialLink& link, uint8_t value);
// Sets any rate, also one termios has no constant for (Linux termios2).
bool setDeviceBaud(int fd, unsigned baud);
