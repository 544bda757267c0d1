// Code bytes as hexadecimal text for test expectations: "86 05 4C".
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string hexBytes(const std::vector<uint8_t>& b, size_t from = 0,
                            size_t count = std::string::npos) {
  std::string out;
  char buf[4];
  for (size_t i = from; i < b.size() && i - from < count; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", b[i]);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}
