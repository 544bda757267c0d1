#include <gtest/gtest.h>

#include "support.h"

TEST(PascalSmoke, EmptyProgram) {
  EXPECT_EQ(codeOf("PROGRAM p; BEGIN END."),
            "30 09 6F 00 09 8C 00 7F 26 F8 30 FF 00 7E C7 39");
}
