#include "link/runtime_entries.h"

#include "shell/settings.h"

RuntimeEntries computeEntries(const Settings& settings) {
  RuntimeEntries e;
  for (int k = 0; k < kRuntimeEntryCount; ++k)
    e.address[k] = runtimeEntryAddress(settings.runtime, k);
  return e;
}
