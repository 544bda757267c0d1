#include "board/board_state_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kMagic[8] = {'D', 'R', 'A', 'L', 'S', 'I', 'M', '1'};
constexpr size_t kConfigAt = 8, kEepromAt = 16, kChipAt = kEepromAt + 512,
                 kFileSize = kChipAt + 32768;

}  // namespace

bool loadBoardState(Board& b, const std::string& path, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // nothing stored yet
  std::vector<uint8_t> data(kFileSize + 1);
  size_t n = std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  if (n != kFileSize || std::memcmp(data.data(), kMagic, 8) != 0) {
    error = "Zustandsdatei " + path + " ist keine Board-Zustandsdatei";
    return false;
  }
  b.configEeprom = data[kConfigAt] & 0x0F;
  std::memcpy(b.eeprom.data(), &data[kEepromAt], 512);
  b.storedChip.assign(data.begin() + kChipAt, data.begin() + kFileSize);
  if (b.options.memory != ExternalMemory::Ram)
    std::memcpy(b.ext.data(), b.storedChip.data(), 32768);
  return true;
}

bool saveBoardState(Board& b, const std::string& path, std::string& error) {
  std::vector<uint8_t> data(kFileSize, 0);
  std::memcpy(data.data(), kMagic, 8);
  data[kConfigAt] = b.configEeprom;
  std::memcpy(&data[kEepromAt], b.eeprom.data(), 512);
  if (b.options.memory != ExternalMemory::Ram)
    b.storedChip.assign(b.ext.begin(), b.ext.end());
  if (b.storedChip.size() == 32768)
    std::memcpy(&data[kChipAt], b.storedChip.data(), 32768);
  else
    std::memset(&data[kChipAt], 0xFF, 32768);
  std::string temp = path + ".neu";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(temp.c_str());
    error = "Zustandsdatei " + path + " kann nicht geschrieben werden";
    return false;
  }
  b.stateChanged = false;
  return true;
}
