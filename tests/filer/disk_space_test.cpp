// The space of the drive as the Filer shows it, checked against df.
#include "filer/disk_space.h"

#include <cstdio>

#include "filer_fixture.h"

TEST(DiskSpace, AmountsFitSixColumnsWithTheirUnit) {
  struct Case {
    uint64_t kb;
    const char* shown;
  };
  const Case cases[] = {
      {0, "     0kB"},
      {999999, "999999kB"},
      {1000000, "   976MB"},
      {1024ull * 1024 * 1000, "  1000GB"},
      {1024ull * 1024 * 1024 * 3, "  3072GB"},
      {1024ull * 1024 * 1024 * 1000, "  1000TB"},
      {~0ull, " 16383EB"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatSpace(c.kb, true), c.shown);
  EXPECT_EQ(formatSpace(12, false), "     ?kB");
  EXPECT_FALSE(diskSpace("/no/such/directory").known);
}

TEST_F(FilerTest, SpaceAgreesWithDf) {
  std::string cmd = "df -Pk '" + root + "' | tail -1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char fsName[256];
  unsigned long long total = 0, used = 0, avail = 0;
  int n = std::fscanf(p, "%255s %llu %llu %llu", fsName, &total, &used, &avail);
  pclose(p);
  if (n != 4) GTEST_SKIP() << "df gave no figures";
  DiskSpace d = diskSpace(root);
  ASSERT_TRUE(d.known);
  EXPECT_EQ(d.totalKb, total);
  // Others may write to the disk meanwhile.
  EXPECT_NEAR(static_cast<double>(d.freeKb), static_cast<double>(avail),
              1024.0 * 64);
  EXPECT_FALSE(prompt(""));
  EXPECT_EQ(at(68, 19, 8), formatSpace(total, true));
}
