#include "image/runtime_top.h"

#include "platform/files.h"

namespace {

constexpr uint16_t kRuntimeStart = 0x8000;
constexpr int kEntryCount = 93;
constexpr uint8_t kJmpExtended = 0x7E;

}  // namespace

std::string runtimeTopFile(const std::string& systemFile) {
  return resolveExisting(directoryOf(systemFile) + "SYS6811H.DCD");
}

bool usesRuntimeTop(const CodeImage& system) {
  if (system.start != kRuntimeStart) return false;
  for (int k = 0; k < kEntryCount; ++k) {
    const uint32_t at = 3u * static_cast<uint32_t>(k);
    if (at + 2 >= system.count) break;
    if (byteAt(system, at) != kJmpExtended) continue;
    const int target = byteAt(system, at + 1) << 8 | byteAt(system, at + 2);
    if (target >= kRuntimeTopFirst && target <= kRuntimeTopLast) return true;
  }
  return false;
}

bool fitsRuntimeTop(const CodeImage& top) {
  return top.start >= kRuntimeTopFirst && top.count > 0 &&
         top.start + top.count - 1 <= kRuntimeTopLast;
}
