// The conversion of a Motorola S-record text into the bytes of a code
// file, in one pass, echoing the text as it is read.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct Dialogue;

// Why a record could not be taken.
enum class RecordDamage { None, BadCharacter, BadChecksum };

struct SrecConversion {
  uint32_t start = 0;     // address of the first data record
  uint32_t expected = 0;  // address the next data record must have
  uint32_t count = 0;     // data bytes taken
  bool seenData = false;
  bool gap = false;  // a data record did not follow on from the one before
  std::vector<uint8_t> data;
  RecordDamage damage = RecordDamage::None;
  int damagedLine = 0;  // line (from 1) of the damaged record
};

// Reads the S-record text from `in` to its end or to the record that ends
// the conversion, echoing every character read, and writes the gap and
// damage messages as they occur.
SrecConversion convertSrecords(FILE* in, Dialogue& d);
