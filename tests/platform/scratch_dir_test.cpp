#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// A parameterised test's name holds a '/': its folder must still be one
// folder of the temporary directory, so that removing it leaves nothing.
struct ScratchFolder : ::testing::TestWithParam<int> {};

TEST_P(ScratchFolder, IsOneFolderThatGoesWhole) {
  fs::path path;
  {
    ScratchDir scratch{"wb_scratch_"};
    path = scratch.path;
    EXPECT_TRUE(fs::equivalent(path.parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(fs::is_directory(path));
  }
  EXPECT_FALSE(fs::exists(path));
  {
    ScratchDir scratch{"wb_scratch_", ScratchDir::ShortName{}};
    path = scratch.path;
    EXPECT_EQ(path.parent_path(), "/tmp");
    EXPECT_EQ(path.filename().string().size(), 17u);  // prefix and six
  }
  EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScratchFolder, ::testing::Values(1, 2));
