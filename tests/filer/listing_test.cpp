// Reading a directory into the Filer's lists.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "filer/directory_list.h"
#include "filer/filer.h"
#include "filer/filer_state.h"
#include "filer_fixture.h"

namespace {
// Each listing test passes this same pair to listDirectory, one of them six times in a row, so the
// comparisons hold only if a call replaces the earlier entries instead of appending.
std::vector<std::string> files, dirs;
}

TEST_F(FilerTest, MasksAreCaseBlindAndOrderIgnoresCase) {
  for (const char* n :
       {"b.DTX", "A.dtx", "c.Dtx", "D.txt", "e.DCD", "F", "a.dtx",
        ".hidden.dtx", "z.dtx~", "h.asm", "p.PAS", "q.Bas", "x.asmx"})
    file(n);
  struct Case {
    FileKind kind;
    std::vector<std::string> want;
  };
  // Names equal but for case keep a fixed order, capitals first. The text kind is the union of the
  // three source kinds; z.dtx~ and x.asmx appear only under all, because the whole ending must
  // match.
  const Case cases[] = {
      {FileKind::text,
       {"A.dtx", "a.dtx", "b.DTX", "c.Dtx", "h.asm", "p.PAS", "q.Bas"}},
      {FileKind::assembler, {"A.dtx", "a.dtx", "b.DTX", "c.Dtx", "h.asm"}},
      {FileKind::pascal, {"A.dtx", "a.dtx", "b.DTX", "c.Dtx", "p.PAS"}},
      {FileKind::basic, {"A.dtx", "a.dtx", "b.DTX", "c.Dtx", "q.Bas"}},
      {FileKind::code, {"e.DCD"}},
      {FileKind::all,
       {"A.dtx", "a.dtx", "b.DTX", "c.Dtx", "D.txt", "e.DCD", "F", "h.asm",
        "p.PAS", "q.Bas", "x.asmx", "z.dtx~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ASSERT_TRUE(listDirectory(root, c.kind, files, dirs));
    EXPECT_EQ(files, c.want);
  }
}

TEST_F(FilerTest, OnlyFilesAndDirectoriesAreListedLinksAsTheirTargets) {
  dir("Zeta");
  dir("alpha");
  dir("-first");
  dir(".git");
  file("real.dtx");
  symlink("real.dtx", (root + "/link.dtx").c_str());
  symlink("alpha", (root + "/beta").c_str());
  symlink("nowhere.dtx", (root + "/dangling.dtx").c_str());
  // The pipe's name fits the text mask, so only its file type can keep it out.
  mkfifo((root + "/pipe.dtx").c_str(), 0600);
  ASSERT_TRUE(listDirectory(root, FileKind::text, files, dirs));
  EXPECT_EQ(files, (std::vector<std::string>{"link.dtx", "real.dtx"}));
  // The way up leads the list regardless of the sort: '-' comes before '.' in ASCII, so sorting
  // alone would put -first ahead of it.
  EXPECT_EQ(dirs, (std::vector<std::string>{"..", "-first", "alpha", "beta",
                                            "Zeta"}));
}

TEST_F(FilerTest, ListsStopAtTheirLimitsInSortedOrder) {
  for (int i = 0; i < 160; ++i) file("f" + std::to_string(1000 + i) + ".dtx");
  for (int i = 0; i < 45; ++i) dir("d" + std::to_string(100 + i));
  ASSERT_TRUE(listDirectory(root, FileKind::text, files, dirs));
  ASSERT_EQ(files.size(), 151u);
  EXPECT_EQ(files.front(), "f1000.dtx");
  EXPECT_EQ(files.back(), "f1150.dtx");
  ASSERT_EQ(dirs.size(), 41u);
  // The limit of 41 includes the way up: index 0 is "..", index 1 is d100, so index 40 is d139.
  EXPECT_EQ(dirs[40], "d139");
  // The last page of files holds the 151st with letter U.
  EXPECT_FALSE(prompt(extended(Key::PgDn) + extended(Key::PgDn) +
                      extended(Key::PgDn) + extended(Key::PgDn) +
                      extended(Key::PgDn) + extended(Key::PgDn)));
  // 151 = 5 * 26 + 21, so the sixth page ends at the 21st letter, U. N opens the right sub-column
  // at row 8, which puts U at row 15.
  EXPECT_EQ(at(26, 15, 16), "<U>    f1150.dtx");
  EXPECT_EQ(at(26, 16, 4), "    ");
  EXPECT_EQ(at(27, 22, 8), "        ");
  // A typed name still reaches a file that is not listed.
  EXPECT_TRUE(prompt("\rf1159.dtx\r"));
  EXPECT_EQ(wb.files.textName, root + "/f1159.dtx");
}

TEST_F(FilerTest, RootHasNoWayUpAndAMissingDirectoryIsUnreadable) {
  ASSERT_TRUE(listDirectory("/", FileKind::all, files, dirs));
  EXPECT_TRUE(dirs.empty() || dirs.front() != "..");
  // Old entries go in first to show that a failed read empties both lists.
  files = dirs = {"stale"};
  EXPECT_FALSE(listDirectory(root + "/missing", FileKind::all, files, dirs));
  EXPECT_TRUE(files.empty() && dirs.empty());
}

TEST(FilerPaths, WalkUpAndDown) {
  EXPECT_EQ(parentPath("/work/main/src"), "/work/main");
  EXPECT_EQ(parentPath("/work"), "/");
  EXPECT_EQ(parentPath("/"), "/");
  EXPECT_EQ(childPath("/", "work"), "/work");
  EXPECT_EQ(childPath("/work", "src"), "/work/src");
}
