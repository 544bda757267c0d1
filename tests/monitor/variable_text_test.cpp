// The texts W shows for a variable's bytes; reals against the exact
// decimal expansion of the runtime's free form (an oracle of digit
// arithmetic, no host floating point).
#include <gtest/gtest.h>

#include "image/debug_info.h"
#include "monitor/real_text.h"
#include "monitor/variable_view.h"
#include "support/real_text_oracle.h"

namespace {

TEST(VariableText, EachType) {
  struct {
    const char* type;
    std::vector<uint8_t> bytes;
    char quote;
    std::string want;
  } cases[] = {
      {"INTEGER", {0x80, 0x00}, '\'', "-32768"},
      {"INTEGER", {0x7F, 0xFF}, '\'', "32767"},
      {"BYTE", {0xFF}, '\'', "255"},
      {"CHAR", {'\''}, '\'', "''''"},
      {"CHAR", {'A'}, '"', "\"A\""},
      {"CHAR", {13}, '\'', "#13"},
      {"BOOLEAN", {0xFF}, '\'', "TRUE"},
      {"BOOLEAN", {0x00}, '\'', "FALSE"},
      {"REAL", {0x40, 0x00, 0x00, 0x02}, '\'', "2"},
      {"REAL", {0xC0, 0x00, 0x00, 0x00}, '\'', "-0.5"},
      {"STRING", {0}, '\'', "''"},
      {"STRING", {2, 'a', '"', 'x'}, '"', "\"a\"\"\""},
      {"STRING", {200, 'a', 'b'}, '\'', "'ab'"},  // beyond its room
      {"STRING", {3, 'a', 10, 7}, '\'', "'a..'"},
      {"FARBEN", {3}, '\'', "3"},
      {"FARBEN", {1, 2}, '\'', "258"},
      {"SET", std::vector<uint8_t>(32), '\'', ""},
      {"POINTER", {0xA0, 0x00}, '\'', ""},
      {"ARRAY", {1, 2, 3}, '\'', ""},
      {"RECORD", {1}, '\'', ""},
      {"INTEGER", {1}, '\'', ""},  // a size that does not fit its type
      {"REAL", {1, 2}, '\'', ""},
      {"BYTE", {}, '\'', ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(variableValueText(c.type, c.bytes, c.quote), c.want) << c.type;
  // An enumeration whose values are known shows its value's name; an
  // ordinal beyond them shows as a number.
  const DebugEnumeration farben{"FARBEN", {"ROT", "GRUEN", "BLAU"}};
  EXPECT_EQ(variableValueText("FARBEN", {2}, '\'', &farben), "BLAU");
  EXPECT_EQ(variableValueText("FARBEN", {0}, '\'', &farben), "ROT");
  EXPECT_EQ(variableValueText("FARBEN", {3}, '\'', &farben), "3");
}

TEST(VariableText, RealsInTheRuntimesFreeForm) {
  // Values at the edges of the fixed form, ties of the rounding, every
  // exponent with a few mantissas.
  std::vector<TargetReal> reals;
  for (double v : {0.1, 0.0001, 0.001, 9999999.0, 9999999.5, 12345678.0, 1e10,
                   1.5e-7, 3.14159265, -2e20, 1e38, 1e-38, 123456.75, 0.5})
    reals.push_back(realToTarget(v));
  for (int e = -128; e < 128; ++e)
    for (uint32_t m : {0x400000u, 0x7FFFFFu, 0x4CCCCDu, 0x5F5E10u, 0x61A800u})
      for (uint8_t sign : {0x00, 0x80})
        reals.push_back({static_cast<uint8_t>(sign | m >> 16),
                         static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
                         static_cast<uint8_t>(e)});
  reals.push_back({0x00, 0x12, 0x34, 0x05});  // zero, whatever the rest
  for (const TargetReal& r : reals)
    ASSERT_EQ(realFreeForm(r), freeRealText(r))
        << int(r[0]) << " " << int(r[1]) << " " << int(r[2]) << " "
        << int(r[3]);
}

}  // namespace
