#include "monitor/source_listing.h"

#include "image/debug_info.h"
#include "link/board_session.h"
#include "monitor/board_exchange.h"
#include "monitor/host_service.h"
#include "monitor/monitor_output.h"
#include "monitor/source_debug.h"
#include "platform/console.h"

std::string namedOperand(const DisassemblyLine& line, const DebugInfo& info) {
  std::string operand = line.operand;
  // From the back, so that the places of the earlier addresses hold.
  for (int i = line.addressCount - 1; i >= 0; --i) {
    const OperandAddress& a = line.addresses[i];
    if (const std::string* name = nameAt(info, a.value))
      operand.replace(a.offset, a.length, *name);
  }
  return operand;
}

std::vector<std::string> listingLines(SourceDebug& d,
                                      const DisassemblyLine& line) {
  if (!d.info) return {formatDisassemblyLine(line)};
  std::vector<std::string> lines;
  const DebugInfo& info = *d.info;
  if (const std::string* name = nameAt(info, line.address))
    lines.push_back(*name + ":");
  if (const DebugLine* source = lineStartingAt(info, line.address))
    lines.push_back(sourceLineShown(d, source->file, source->line));
  DisassemblyLine named = line;
  named.operand = namedOperand(line, info);
  lines.push_back(formatDisassemblyLine(named));
  return lines;
}

void listInstructions(const BoardSession& b, HostService& h, int count) {
  uint8_t lastKey = 0;
  // `count` rows, so that a listing with names and source lines still
  // fits the screen; without debug information that is `count`
  // instructions as always. The next Z goes on behind the last one shown.
  int rows = 0;
  while (rows < count) {
    if (const DebugInfo* info = h.debug.info ? &*h.debug.info : nullptr) {
      int extra = (nameAt(*info, h.currentAddress) ? 1 : 0) +
                  (lineStartingAt(*info, h.currentAddress) ? 1 : 0);
      if (rows > 0 && rows + extra + 1 > count) return;
    }
    DisassemblyLine line = boardDisassembly(b, h, h.currentAddress);
    if (h.failed) return;
    for (const std::string& text : listingLines(h.debug, line)) {
      writeLine(b.console.screen, text);
      ++rows;
      if (pauseCheck(b.console, lastKey)) return;
    }
  }
}
