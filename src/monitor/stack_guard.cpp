#include "monitor/stack_guard.h"

#include "link/serial_port.h"
#include "monitor/source_debug.h"

void guardStack(SerialLink& link, const SourceDebug& d) {
  setStackLimit(link, d.info ? d.info->stackFloor.value_or(0) : 0);
}
