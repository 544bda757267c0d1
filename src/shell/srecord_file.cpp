#include "shell/srecord_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "image/code_image.h"
#include "platform/files.h"
#include "platform/hex_text.h"
#include "platform/screen.h"

namespace {

constexpr uint32_t kDataPerRecord = 32;
constexpr size_t kLongestHeader = 64;

// One record: type, address and data; the count and checksum around them.
void appendRecord(std::string& text, char type, uint16_t address,
                  const std::vector<uint8_t>& data) {
  uint8_t count = static_cast<uint8_t>(data.size() + 3);
  unsigned sum = count + (address >> 8) + (address & 0xFF);
  text += 'S';
  text += type;
  appendHex(text, count, 2);
  appendHex(text, address, 4);
  for (uint8_t b : data) {
    appendHex(text, b, 2);
    sum += b;
  }
  appendHex(text, ~sum & 0xFF, 2);
  text += "\r\n";
}

// S1 records of up to 32 bytes for the image's bytes from..to - 1.
void appendDataRecords(std::string& text, const CodeImage& img, uint32_t from,
                       uint32_t to) {
  std::vector<uint8_t> data;
  for (uint32_t offset = from; offset < to;) {
    uint32_t n = std::min(kDataPerRecord, to - offset);
    data.clear();
    for (uint32_t i = 0; i < n; ++i) data.push_back(byteAt(img, offset + i));
    appendRecord(text, '1', static_cast<uint16_t>(img.start + offset), data);
    offset += n;
  }
}

}  // namespace

std::string srecordText(const CodeImage& img, const std::string& header) {
  std::string text;
  std::string name = header.substr(0, kLongestHeader);
  appendRecord(text, '0', 0, std::vector<uint8_t>(name.begin(), name.end()));
  uint32_t count = std::min(img.count, heldBytes(img));
  // Code that runs over $FFFF goes on at $0000: that part comes first, so
  // that the addresses ascend, as readers of S-records expect.
  uint32_t top = std::min(count, 0x10000u - img.start);
  appendDataRecords(text, img, top, count);
  appendDataRecords(text, img, 0, top);
  appendRecord(text, '9', img.start, {});
  return text;
}

std::string srecordNameFor(const std::string& codeName) {
  // Beside the code file that is actually read (names are found without
  // regard to case), spelt like it, and over an S-record file of it in
  // another spelling rather than beside that one.
  std::string found = resolveExisting(codeName);
  if (!hasExtension(found, "DCD")) return resolveExisting(found + ".S19");
  bool lower = found.compare(found.size() - 3, 3, "dcd") == 0;
  return resolveExisting(found.substr(0, found.size() - 3) +
                         (lower ? "s19" : "S19"));
}

bool writeSrecordFile(const CodeImage& img, const std::string& header,
                      const std::string& name, ScreenGrid& screen) {
  std::string text = srecordText(img, header);
  const std::span<const uint8_t> pieces[] = {
      {reinterpret_cast<const uint8_t*>(text.data()), text.size()}};
  switch (writeWholeFile(name, pieces)) {
    case WriteResult::ok:
      return true;
    case WriteResult::cannotOpen:
      writeLine(screen, "File " + name + " kann nicht erzeugt werden");
      return false;
    case WriteResult::writeFailed:
      break;
  }
  writeLine(screen, "Schreibfehler");
  return false;
}
