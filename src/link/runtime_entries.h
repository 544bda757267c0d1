// The runtime entries: the 93 jump entries of the runtime system's table
// at RUNTIME, three bytes each. Translated programs call the runtime
// system only through them.
#pragma once
#include <array>
#include <cstdint>

struct Settings;

constexpr int kRuntimeEntryCount = 93;

struct RuntimeEntries {
  std::array<uint16_t, kRuntimeEntryCount> address{};
};

// Entry k lies at RUNTIME + 3k (16-bit arithmetic: it wraps at $FFFF).
constexpr uint16_t runtimeEntryAddress(uint16_t runtime, int k) {
  return static_cast<uint16_t>(runtime + 3 * k);
}

RuntimeEntries computeEntries(const Settings& settings);
