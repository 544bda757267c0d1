#include "image/runtime_top.h"

#include <gtest/gtest.h>

namespace {

CodeImage imageOf(uint16_t start, const std::vector<uint8_t>& bytes) {
  CodeImage img;
  newImage(img);
  img.start = start;
  uint16_t loc = start;
  for (uint8_t b : bytes) emitByte(b, img, loc);
  return img;
}

// A table of 93 JMPs to $8200, entry k's pointed at `target`.
CodeImage systemWith(int k, uint16_t target, uint16_t start = 0x8000) {
  std::vector<uint8_t> bytes;
  for (int e = 0; e < 93; ++e) {
    uint16_t to = e == k ? target : 0x8200;
    bytes.insert(bytes.end(), {0x7E, static_cast<uint8_t>(to >> 8),
                               static_cast<uint8_t>(to)});
  }
  return imageOf(start, bytes);
}

TEST(RuntimeTop, AnEntryThatJumpsIntoThePageMakesItNeeded) {
  struct Case {
    int entry;
    uint16_t target, start;
    bool uses;
  } cases[] = {
      {2, 0xFE00, 0x8000, true},  {92, 0xFFBD, 0x8000, true},
      {0, 0xFFBE, 0x8000, false}, {45, 0xFDFF, 0x8000, false},
      {2, 0xFE00, 0x9000, false},  // not a runtime system at $8000
  };
  for (const Case& c : cases)
    EXPECT_EQ(usesRuntimeTop(systemWith(c.entry, c.target, c.start)), c.uses)
        << c.entry << " " << c.target;
  // A short file is read no further than it goes.
  EXPECT_FALSE(usesRuntimeTop(imageOf(0x8000, {0x7E, 0xFE})));
}

TEST(RuntimeTop, ATopPageBeginsAtFE00AndEndsByFFBD) {
  struct Case {
    uint16_t start;
    size_t bytes;
    bool fits;
  } cases[] = {{0xFE00, 1, true},  {0xFE00, 446, true}, {0xFE00, 447, false},
               {0xFE00, 0, false}, {0xFF80, 4, false},  {0xFDFF, 2, false},
               {0xA000, 10, false}};
  for (const Case& c : cases)
    EXPECT_EQ(fitsRuntimeTop(imageOf(c.start, std::vector<uint8_t>(c.bytes))),
              c.fits)
        << c.start << " " << c.bytes;
}

}  // namespace
