#include "image/code_image.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"

void newImage(CodeImage& img) {
  img.blocks.clear();
  img.used = kBlockSize;
  img.last = nullptr;
  img.count = 0;
  img.afterFFFF = img.reachedFE00 = img.wrapped = false;
}

void emitByteSlow(uint8_t value, CodeImage& img, uint16_t& loc) {
  if (loc == 0x0000 && img.afterFFFF) img.wrapped = true;
  if (loc == 0xFE00) img.reachedFE00 = true;
  img.afterFFFF = loc == 0xFFFF;
  if (img.used == kBlockSize) {
    img.last = img.blocks.emplace_back().data();  // all zeros
    img.used = 0;
  }
  img.last[img.used++] = value;
  ++loc;
  ++img.count;
}

void emitWord(uint16_t value, CodeImage& img, uint16_t& loc) {
  emitByte(static_cast<uint8_t>(value >> 8), img, loc);
  emitByte(static_cast<uint8_t>(value & 0xFF), img, loc);
}

uint32_t heldBytes(const CodeImage& img) {
  if (img.blocks.empty()) return 0;
  return static_cast<uint32_t>((img.blocks.size() - 1) * kBlockSize + img.used);
}

CodePosition markPosition(const CodeImage& img) {
  return CodePosition{heldBytes(img)};
}

void patchByte(CodeImage& img, uint8_t value, CodePosition pos) {
  size_t b = pos.offset / kBlockSize;
  if (b < img.blocks.size()) img.blocks[b][pos.offset % kBlockSize] = value;
}

void patchWord(CodeImage& img, uint16_t value, CodePosition pos) {
  patchByte(img, static_cast<uint8_t>(value >> 8), pos);
  patchByte(img, static_cast<uint8_t>(value & 0xFF),
            CodePosition{pos.offset + 1});
}

uint8_t byteAt(const CodeImage& img, uint32_t offset) {
  size_t b = offset / kBlockSize;
  return b < img.blocks.size() ? img.blocks[b][offset % kBlockSize] : 0;
}

std::vector<uint8_t> imageBytes(const CodeImage& img) {
  std::vector<uint8_t> out;
  uint32_t n = heldBytes(img);
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(byteAt(img, i));
  return out;
}

// Names are used whole: a host path may be longer than a DOS one, and a
// cut name would write or read another file.
bool writeCodeFile(const CodeImage& img, const std::string& name,
                   ScreenGrid& screen) {
  std::array<uint8_t, kRecordSize> header{};
  header[0] = img.start & 0xFF;
  header[1] = img.start >> 8;
  header[2] = img.count & 0xFF;
  header[3] = (img.count >> 8) & 0xFF;
  // The blocks as they are, apart from the last one's part of a record,
  // which is filled up with zeros.
  std::array<uint8_t, kRecordSize> tail{};
  std::vector<std::span<const uint8_t>> pieces;
  pieces.reserve(img.blocks.size() + 2);
  pieces.emplace_back(header);
  for (size_t b = 0; b < img.blocks.size(); ++b) {
    bool last = b + 1 == img.blocks.size();
    size_t n = last ? static_cast<size_t>(img.used) : kBlockSize;
    size_t whole = n / kRecordSize * kRecordSize;
    pieces.emplace_back(img.blocks[b].data(), whole);
    if (whole < n) {
      std::copy_n(img.blocks[b].begin() + whole, n - whole, tail.begin());
      pieces.emplace_back(tail);
    }
  }
  switch (writeWholeFile(name, pieces)) {
    case WriteResult::ok:
      return true;
    case WriteResult::cannotOpen:
      writeLine(screen,
                "File kann nicht ge\x94"
                "ffnet werden");
      return false;
    case WriteResult::writeFailed:
      break;
  }
  writeLine(screen, "Schreibfehler");
  return false;
}

std::string codeNameForText(const std::string& textName) {
  // Beside the text file that was actually read (names are found without
  // regard to case), and over a code file of it in another spelling
  // rather than beside that one.
  std::string name = resolveExisting(textName);
  name.replace(name.size() >= 3 ? name.size() - 3 : 0, 3, "DCD");
  return resolveExisting(name);
}

bool readCodeFile(CodeImage& img, const std::string& name, ScreenGrid& screen) {
  const std::string& path = name;
  FileHandle f(openForReading(path));
  if (!f) {
    writeLine(screen, "File " + path + " nicht vorhanden");
    return false;
  }
  std::fseek(f.get(), 0, SEEK_END);
  long size = std::ftell(f.get());
  std::fseek(f.get(), 0, SEEK_SET);
  long n = size / kRecordSize - 1;
  newImage(img);
  std::array<uint8_t, kRecordSize> rec{};
  bool ok = std::fread(rec.data(), 1, kRecordSize, f.get()) == kRecordSize;
  if (ok) {
    img.start = static_cast<uint16_t>(rec[0] | rec[1] << 8);
    img.count = static_cast<uint32_t>(rec[2] | rec[3] << 8);
  }
  while (ok && n > 0) {
    img.last = img.blocks.emplace_back().data();
    img.blocks.back().fill(0);
    long k = n < 4 ? n : 4;
    size_t got =
        std::fread(img.blocks.back().data(), 1, k * kRecordSize, f.get());
    img.used = static_cast<int>(got);
    if (got != static_cast<size_t>(k * kRecordSize)) ok = false;
    n -= k;
  }
  // A file cut short (a full disk, a broken copy) holds fewer bytes than
  // its header claims: what is missing would be sent to the board as
  // code.
  if (ok && img.count > heldBytes(img)) ok = false;
  if (!ok) writeLine(screen, "Lesefehler");
  return ok;
}
