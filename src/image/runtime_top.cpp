/*
 * Finds the file of the top page, tells from the runtime system's entry jumps whether it is
 * needed, and checks that an image fits there.
 */
#include "image/runtime_top.h"

#include "isa/op_names.h"
#include "platform/files.h"
#include "translators/common/runtime_entries.h"

std::string runtimeTopFile(const std::string& systemFile) {
  return resolveExisting(directoryOf(systemFile) + "SYS6811H.DCD");
}

bool usesRuntimeTop(const CodeImage& system) {
  if (system.start != kRuntimeStart) return false;
  for (int k = 0; k < kRuntimeEntryCount; ++k) {
    // Entry k is the three bytes from 3k on, the target high byte first: 7E FE 10 jumps to $FE10,
    // inside the page.
    const uint32_t at = 3u * static_cast<uint32_t>(k);
    if (at + 2 >= system.count) break;
    if (byteAt(system, at) != opcodeOf(Op::JMP_EXT)) continue;
    const int target = byteAt(system, at + 1) << 8 | byteAt(system, at + 2);
    if (target >= kRuntimeTopFirst && target <= kRuntimeTopLast) return true;
  }
  return false;
}

bool fitsRuntimeTop(const CodeImage& top) {
  return top.start == kRuntimeTopFirst && top.count > 0 &&
         top.count <= kRuntimeTopLast - kRuntimeTopFirst + 1u;
}
