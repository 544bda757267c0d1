#include "tools/srecconv/dral_file.h"

#include <array>
#include <span>

#include "platform/files.h"

DralWrite writeDralFile(const std::string& name, uint32_t start,
                        const std::vector<uint8_t>& data) {
  std::array<uint8_t, 128> header{};
  uint32_t length = static_cast<uint32_t>(data.size());
  header[0] = start & 0xFF;
  header[1] = (start >> 8) & 0xFF;
  header[2] = length & 0xFF;
  header[3] = (length >> 8) & 0xFF;
  std::array<uint8_t, 512> zeros{};
  size_t padding = (512 - data.size() % 512) % 512;
  const std::span<const uint8_t> pieces[] = {
      header, data, std::span<const uint8_t>(zeros.data(), padding)};
  switch (writeWholeFile(name, pieces)) {
    case WriteResult::ok:
      return DralWrite::Written;
    case WriteResult::cannotOpen:
      return DralWrite::CannotCreate;
    case WriteResult::writeFailed:
      break;
  }
  return DralWrite::WriteFailed;
}
