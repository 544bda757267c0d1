#include "monitor/stack_guard.h"

#include "link/serial_port.h"
#include "monitor/source_debug.h"

void guardStack(SerialLink& link, const SourceDebug& d) {
  if (!d.info || !d.info->stackFloor) {
    setStackLimit(link, 0);
    return;
  }
  setStackLimit(link, uint32_t{*d.info->stackFloor} + kTrapRoom);
}
