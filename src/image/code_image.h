// The code image that the translators fill, and the code file (.DCD) that
// stores it: a 128-byte header record (start address and byte count, low
// byte first) followed by the code in 128-byte records.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/chunked_list.h"

struct ScreenGrid;

constexpr int kBlockSize = 512;
constexpr int kRecordSize = 128;

struct CodeImage {
  ChunkedList<std::array<uint8_t, kBlockSize>, 4> blocks;  // 16 to a chunk
  int used = kBlockSize;    // bytes in the last block
  uint8_t* last = nullptr;  // the last block's bytes (null: no block yet)
  uint16_t start = 0;       // board address of the first byte
  uint32_t count = 0;       // bytes emitted or read
  bool afterFFFF = false;
  bool reachedFE00 = false;
  bool wrapped = false;
};

// The place of one byte in an image: its offset from the first byte.
struct CodePosition {
  uint32_t offset = 0;
};

void newImage(CodeImage& img);
// Puts a byte at the end of the image for the board address loc and
// counts loc on; the flags note code at $FE00..$FFFF and past $FFFF, and a
// new block is begun when the last one is full (emitByteSlow). Inline for
// the common case, since the translators emit every byte through it.
void emitByteSlow(uint8_t value, CodeImage& img, uint16_t& loc);
inline void emitByte(uint8_t value, CodeImage& img, uint16_t& loc) {
  if (img.used < kBlockSize && loc < 0xFE00 && !img.afterFFFF) {
    img.last[img.used++] = value;
    ++loc;
    ++img.count;
    return;
  }
  emitByteSlow(value, img, loc);
}
void emitWord(uint16_t value, CodeImage& img, uint16_t& loc);
CodePosition markPosition(const CodeImage& img);
void patchByte(CodeImage& img, uint8_t value, CodePosition pos);
void patchWord(CodeImage& img, uint16_t value, CodePosition pos);
uint8_t byteAt(const CodeImage& img, uint32_t offset);
// The bytes the image holds, in order (count bytes; for an image read from
// a file, whole records).
std::vector<uint8_t> imageBytes(const CodeImage& img);
// Total bytes held in the blocks (whole records after a read).
uint32_t heldBytes(const CodeImage& img);

// Writes the code file. Failures are written as a line at the cursor
// ("File kann nicht geöffnet werden", "Schreibfehler"); returns success.
bool writeCodeFile(const CodeImage& img, const std::string& name,
                   ScreenGrid& screen);
// The code file's name: that of the text file as found on disk, its last
// three characters replaced by DCD; an existing code file of that name in
// another spelling is the one written.
std::string codeNameForText(const std::string& textName);
// Reads a code file; failures are written as a line at the cursor
// ("File <name> nicht vorhanden", "Lesefehler").
bool readCodeFile(CodeImage& img, const std::string& name, ScreenGrid& screen);
