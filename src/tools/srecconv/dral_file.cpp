#include "tools/srecconv/dral_file.h"

#include <cstdio>

DralWrite writeDralFile(const std::string& name, uint32_t start,
                        const std::vector<uint8_t>& data) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return DralWrite::CannotCreate;
  std::vector<uint8_t> bytes(128, 0);
  uint32_t length = static_cast<uint32_t>(data.size());
  bytes[0] = start & 0xFF;
  bytes[1] = (start >> 8) & 0xFF;
  bytes[2] = length & 0xFF;
  bytes[3] = (length >> 8) & 0xFF;
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.resize(128 + (data.size() + 511) / 512 * 512, 0);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? DralWrite::Written : DralWrite::WriteFailed;
}
