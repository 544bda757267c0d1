// Replacing a file as the code file writers do, against files on disk: a
// file of another owner on a full disk, a link to a pipe, and the signals
// that end the program while a temporary file exists.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

size_t entriesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

WriteResult writeText(const std::string& name, const std::string& text) {
  const std::span<const uint8_t> pieces[] = {
      {reinterpret_cast<const uint8_t*>(text.data()), text.size()}};
  return writeWholeFile(name, pieces);
}

volatile sig_atomic_t gEnded = 0;
void onEnd(int) { gEnded = 1; }

}  // namespace

// Where the temporary file cannot take the file's place, the file is
// written in place: a file of another owner in a shared directory (the
// rename would make it this user's), and a file of this user in a
// directory he may not write.
TEST(FileReplacement, AFileWrittenInPlaceStaysWholeWhenTheDiskIsFull) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to have another owner";
  const struct {
    const char* what;
    fs::perms directory;
    uid_t owner;
  } cases[] = {
      {"another owner's file, shared directory", fs::perms::all, 0},
      {"own file, directory of another owner", fs::perms(0755), 65534},
  };
  for (const auto& c : cases) {
    ScratchDir dir("wb_replace_in_place_");
    std::string file = dir.write("FILE.S19", "old content");
    fs::permissions(file, fs::perms(0666));
    ASSERT_EQ(chown(file.c_str(), c.owner, c.owner), 0);
    fs::permissions(dir.path, c.directory);
    // As an ordinary user, on a disk that takes only 1 KB.
    int rc = runInChild({1024, true}, [&] {
      return writeText(file, std::string(3000, 'S')) == WriteResult::writeFailed
                 ? 0
                 : 1;
    });
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_EQ(contentOf(file), "old content") << c.what;
    EXPECT_EQ(entriesIn(dir.path), 1u) << c.what;
    // With room, the same user replaces it whole and the owner stays.
    rc = runInChild({RLIM_INFINITY, true}, [&] {
      return writeText(file, "new") == WriteResult::ok ? 0 : 1;
    });
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_EQ(contentOf(file), "new") << c.what;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner) << c.what;
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0666)) << c.what;
  }
}

TEST(FileReplacement, ALinkToAPipeIsWrittenThrough) {
  ScratchDir dir("wb_replace_pipe_");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // As /dev/stdout names standard output when it is a pipe.
  fs::path link = dir.path / "OUT.S19";
  fs::create_symlink("/proc/self/fd/" + std::to_string(fds[1]), link);
  EXPECT_EQ(writeText(link.string(), "S9030000FC\r\n"), WriteResult::ok);
  close(fds[1]);
  char buf[64];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "S9030000FC\r\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST(FileReplacement, EndSignalsWaitUntilTheTemporaryFileIsGone) {
  ScratchDir dir("wb_replace_signal_");
  const std::string target = (dir.path / "PROG.DCD").string();
  // Each way a replacement ends: finished over a new file, finished over
  // an old one, abandoned.
  for (int how = 0; how < 3; ++how) {
    int rc = runInChild({}, [&] {
      signal(SIGTERM, onEnd);
      gEnded = 0;
      FileReplacement r;
      if (beginReplacement(r, target) != WriteResult::ok) return 1;
      raise(SIGTERM);
      if (gEnded || entriesIn(dir.path) != (how == 0 ? 1u : 2u)) return 2;
      const std::span<const uint8_t> none[] = {{}};
      if (how < 2 && finishReplacement(r, none) != WriteResult::ok) return 3;
      if (how == 2) abandonReplacement(r);
      return gEnded && entriesIn(dir.path) == 1u ? 0 : 4;
    });
    EXPECT_EQ(rc, 0) << how;
  }
}

// What a replacement keeps of the file beyond its content: a code file is
// renamed over (a second name keeps the old content, a group this user is
// no member of gives way to his own), a kept text is written in place
// where a rename would lose the second name or the group. A file beside
// which no temporary file can be made (its name is as long as a name may
// be) is written in place under either rules.
TEST(FileReplacement, KeepRulesDecideWhatIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  KeepRules text;
  text.otherNames = text.group = text.synced = true;
  const struct {
    const char* what;
    std::string name;
    bool secondName;
    gid_t group;
    KeepRules keep;
    const char* secondContent;
    gid_t groupAfter;
  } cases[] = {
      {"code file with a second name",
       "PROG.DCD",
       true,
       65534,
       {},
       "old",
       65534},
      {"text with a second name", "PROG.DTX", true, 65534, text, "new", 65534},
      {"code file of a foreign group", "PROG.DCD", false, 2345, {}, "", 65534},
      {"text of a foreign group", "PROG.DTX", false, 2345, text, "", 2345},
      {"code file with the longest name",
       std::string(251, 'L') + ".DCD",
       false,
       65534,
       {},
       "",
       65534},
      {"text with the longest name", std::string(251, 'L') + ".DTX", false,
       65534, text, "", 65534},
  };
  for (const auto& c : cases) {
    ScratchDir dir("wb_replace_keep_");
    fs::permissions(dir.path, fs::perms::all);
    std::string file = dir.write(c.name, "old");
    std::string second = (dir.path / "SECOND").string();
    if (c.secondName) fs::create_hard_link(file, second);
    ASSERT_EQ(chown(file.c_str(), 65534, c.group), 0) << c.what;
    int rc = runInChild({RLIM_INFINITY, true}, [&] {
      const std::span<const uint8_t> pieces[] = {
          {reinterpret_cast<const uint8_t*>("new"), 3}};
      return writeWholeFile(file, pieces, c.keep) == WriteResult::ok ? 0 : 1;
    });
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_EQ(contentOf(file), "new") << c.what;
    if (c.secondName) {
      EXPECT_EQ(contentOf(second), c.secondContent) << c.what;
    }
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << c.what;
    EXPECT_EQ(st.st_gid, c.groupAfter) << c.what;
    EXPECT_EQ(entriesIn(dir.path), c.secondName ? 2u : 1u) << c.what;
  }
}
