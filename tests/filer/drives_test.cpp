// The drive keys F1 to F5 and the failures the Filer lives through.
#include "filer/filer_run.h"
#include "filer_fixture.h"

TEST_F(FilerTest, DriveKeysGoToTheMappedDirectories) {
  dir("board/lib");
  file("board/lib/io.dtx");
  dir("work");
  wb.settings.drives[3] = root + "/board/lib/";  // D:
  wb.settings.programDir = root + "/";
  wb.settings.drives[4] = "work";  // E:, counted from the program's directory
  EXPECT_FALSE(prompt(extended(Key::F4)));
  EXPECT_EQ(currentDirectory(), root + "/board/lib");
  EXPECT_EQ(at(3, 4, root.size() + 11), root + "/board/lib ");
  EXPECT_EQ(at(3, 10, 15), "<A>    io.dtx  ");
  EXPECT_TRUE(prompt("A"));
  EXPECT_EQ(wb.files.textName, root + "/board/lib/io.dtx");

  EXPECT_FALSE(prompt(extended(Key::F5)));
  EXPECT_EQ(currentDirectory(), root + "/work");
  // C: is the root unless it is set otherwise.
  EXPECT_FALSE(prompt(extended(Key::F3)));
  EXPECT_EQ(currentDirectory(), "/");
  EXPECT_EQ(at(3, 4, 3), "/  ");
}

TEST_F(FilerTest, DriveThatCannotBeUsedKeepsThePathWithAMessage) {
  file("plain.dtx");
  dir("sub");
  wb.settings.drives[1] = root + "/plain.dtx";  // B: names a file
  wb.settings.drives[3] = root + "/gone";       // D: does not exist
  struct Case {
    uint8_t key;
    const char* message;
  };
  const Case cases[] = {
      {Key::F1,
       " Laufwerk A: ist keinem Verzeichnis zugeordnet (DRIVEA in "
       "DRALINFO.DTX)"},
      {Key::F2, " Laufwerk B: (/plain.dtx) nicht lesbar"},
      {Key::F4, " Laufwerk D: (/gone) nicht lesbar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_FALSE(prompt(extended(c.key)));
    std::string want = c.message;
    if (want.find("(/") != std::string::npos)
      want.insert(want.find("(/") + 1, root);
    EXPECT_EQ(row(24), want);
    EXPECT_EQ(currentDirectory(), root);
    EXPECT_EQ(at(3, 4, root.size() + 1), root + " ");
    EXPECT_EQ(at(50, 11, 9), "<1>   sub");
    EXPECT_EQ(wb.console.screen.col, 77);
    EXPECT_EQ(wb.console.screen.row, 2);
  }
  // The Filer stays usable; the next key clears the message.
  EXPECT_FALSE(prompt(extended(Key::F1) + extended(Key::Up)));
  EXPECT_EQ(row(24), "");
  EXPECT_TRUE(prompt(extended(Key::F2) + "a"));
  EXPECT_EQ(wb.files.textName, root + "/plain.dtx");
}

TEST_F(FilerTest, DirectoryRemovedWhileListedIsReported) {
  dir("keep");
  dir("vanish");
  FilerRun r{wb.console, wb.settings, {}, {}, false};
  r.st.kind = FileKind::text;
  openFiler(r, "?");
  EXPECT_EQ(at(50, 12, 12), "<2>   vanish");
  std::filesystem::remove(root + "/vanish");
  filerKey(r, '2');
  EXPECT_FALSE(r.done);
  EXPECT_EQ(row(24), " Verzeichnis vanish nicht lesbar");
  EXPECT_EQ(currentDirectory(), root);
  // Listed afresh without it.
  EXPECT_EQ(at(50, 12, 12), std::string(12, ' '));
  filerKey(r, '1');
  EXPECT_EQ(currentDirectory(), root + "/keep");
  EXPECT_EQ(row(24), "");
}

TEST_F(FilerTest, RemovedCurrentDirectoryStillLetsTheUserGoElsewhere) {
  dir("doomed");
  ASSERT_TRUE(changeDirectory(root + "/doomed"));
  std::filesystem::remove(root + "/doomed");
  EXPECT_FALSE(prompt(""));
  EXPECT_EQ(row(24), " Aktuelles Verzeichnis nicht lesbar");
  EXPECT_EQ(at(3, 10, 16), "... no entry ...");
  EXPECT_FALSE(prompt(extended(Key::F3)));
  EXPECT_EQ(currentDirectory(), "/");
  EXPECT_EQ(row(24), "");
}
