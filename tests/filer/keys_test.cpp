// What each key of the Filer does and what it files into the current
// files.
#include "filer_fixture.h"
#include "platform/files.h"

namespace {
void setOld(CurrentFiles& f) {
  f.textName = "OLD.DTX";
  f.codeName = "OLD.DCD";
  f.textValid = f.codeValid = true;
}
}  // namespace

TEST_F(FilerTest, LetterChoosesFileOnThePageAndFilesItsFullPath) {
  file("one.dtx");
  file("Two.DTX");
  EXPECT_TRUE(prompt("b"));
  EXPECT_EQ(wb.files.textName, root + "/Two.DTX");
  EXPECT_TRUE(wb.files.textValid);
  EXPECT_FALSE(wb.files.codeValid);
  // Past the last letter shown nothing happens.
  EXPECT_FALSE(prompt("C"));
}

TEST_F(FilerTest, KindChoosesTheMaskAndTheField) {
  file("prog.dcd");
  file("prog.dtx");
  file("prog.arc");
  setOld(wb.files);
  EXPECT_TRUE(prompt("A", FileKind::code, "Welches Codefile starten ?"));
  EXPECT_EQ(wb.files.codeName, root + "/prog.dcd");
  EXPECT_TRUE(wb.files.codeValid);
  EXPECT_EQ(wb.files.textName, "OLD.DTX");
  // All files: prog.arc comes first and makes both files invalid.
  EXPECT_TRUE(prompt("A", FileKind::all, "Welche Datei ausw\x84hlen ?"));
  EXPECT_FALSE(wb.files.textValid);
  EXPECT_FALSE(wb.files.codeValid);
  EXPECT_EQ(wb.files.textName, "OLD.DTX");
  EXPECT_EQ(wb.files.codeName, root + "/prog.dcd");
}

TEST_F(FilerTest, EscLeavesNamesAndFlagsAsTheyWere) {
  file("one.dtx");
  setOld(wb.files);
  CurrentFiles before = wb.files;
  EXPECT_TRUE(prompt("\x1B"));
  EXPECT_EQ(wb.files.textName, before.textName);
  EXPECT_EQ(wb.files.codeName, before.codeName);
  EXPECT_TRUE(wb.files.textValid && wb.files.codeValid);
}

TEST_F(FilerTest, DigitsWalkIntoDirectoriesAndUpAgain) {
  dir("work/src");
  file("work/src/main.pas");
  file("work/src/main.dtx");
  EXPECT_FALSE(prompt("1"));  // <0> .. <1> work
  EXPECT_EQ(currentDirectory(), root + "/work");
  EXPECT_EQ(at(3, 4, root.size() + 5), root + "/work");
  EXPECT_FALSE(prompt("1"));  // now in work: <0> .. <1> src
  EXPECT_EQ(currentDirectory(), root + "/work/src");
  EXPECT_EQ(at(3, 10, 14), "<A>    main.dt");
  EXPECT_EQ(at(50, 10, 10), "<0>   ..  ");
  EXPECT_EQ(at(50, 11, 5), "     ");
  // ".." from src gives work, and a digit past the last one does nothing.
  EXPECT_FALSE(prompt("20"));
  EXPECT_EQ(currentDirectory(), root + "/work");
  EXPECT_TRUE(prompt("1a"));
  EXPECT_EQ(wb.files.textName, root + "/work/src/main.dtx");
}

TEST_F(FilerTest, DotDotReachesTheRoot) {
  ASSERT_TRUE(changeDirectory("/tmp"));
  EXPECT_FALSE(prompt("0"));
  EXPECT_EQ(currentDirectory(), "/");
  EXPECT_EQ(at(3, 4, 2), "/ ");
  // The root has no way up.
  EXPECT_NE(at(50, 10, 8), "<0>   ..");
}

TEST_F(FilerTest, EnterReadsATypedName) {
  struct Case {
    const char* keys;
    std::string textName;  // expected, "OLD.DTX" when unchanged
    bool textValid;
  };
  std::string up = parentPath(root);
  const Case cases[] = {
      {"\rPROG.dtx\r", root + "/PROG.dtx", true},       // case kept
      {"\r  prog.pas \r", root + "/prog.pas", true},    // blanks dropped
      {"\rPROGX\bG.DTX\r", root + "/PROGG.DTX", true},  // Backspace
      {"\r./a/../b.pas\r", root + "/b.pas", true},
      {"\r../up.dtx\r", childPath(up, "up.dtx"), true},
      {"\r/abs/x.DTX\r", "/abs/x.DTX", true},
      {"\rPROG\r", "OLD.DTX", true},        // no dot: nothing changes
      {"\r\r", "OLD.DTX", true},            // empty
      {"\rPROG.DTX\x1B", "OLD.DTX", true},  // ESC in the field
      {"\rPROG.TXT\r", "OLD.DTX", false},
      {"\rPROG.BAS\r", root + "/PROG.BAS", true},
      {"\r\x81"
       "ber.dtx\r",
       root + "/\xC3\xBC"
              "ber.dtx",
       true},  // CP437 key, UTF-8 name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    setOld(wb.files);
    EXPECT_TRUE(prompt(c.keys));
    EXPECT_EQ(wb.files.textName, c.textName);
    EXPECT_EQ(wb.files.textValid, c.textValid);
  }
}

TEST_F(FilerTest, TypedNameStaysRightAfterTheFilerMovesOn) {
  dir("other");
  file("other/run.dcd");
  EXPECT_TRUE(prompt("\rnew.pas\r"));
  EXPECT_TRUE(prompt("1A", FileKind::code));  // into other, choose run.dcd
  EXPECT_EQ(currentDirectory(), root + "/other");
  EXPECT_EQ(wb.files.textName, root + "/new.pas");
  EXPECT_EQ(wb.files.codeName, root + "/other/run.dcd");
}

TEST_F(FilerTest, TypedNameFieldKeepsTheWindow) {
  EXPECT_FALSE(prompt("\rprog.dtx"));
  EXPECT_EQ(at(3, 4, 20), "Dateiname : prog.dtx");
  EXPECT_EQ(wb.console.screen.col, 23);
  EXPECT_EQ(wb.console.screen.row, 4);
  // A name longer than the field scrolls; the border stays and the name
  // stops at 79 characters.
  std::string longName(70, 'x');
  longName += "0123456789";
  EXPECT_FALSE(prompt("\r" + longName));
  EXPECT_EQ(at(15, 4, 64), std::string(53, 'x') + "012345678 \xBA");
  EXPECT_EQ(at(1, 5, 1), "\xC7");
  std::string typed = std::string(75, 'x') + ".dtx";
  EXPECT_TRUE(prompt("\r" + typed + "MORE\r"));
  EXPECT_EQ(wb.files.textName, root + "/" + typed);
}

TEST_F(FilerTest, OtherKeysDoNothing) {
  file("a.dtx");
  dir("sub");
  std::string keys = std::string("\t\x7F-#z9") + extended(Key::F6) +
                     extended(Key::Up) + extended(Key::Del) +
                     extended(Key::PgDn) + extended(Key::End);
  EXPECT_FALSE(prompt(keys));
  EXPECT_EQ(currentDirectory(), root);
  EXPECT_EQ(at(3, 10, 12), "<A>    a.dtx");
  EXPECT_FALSE(wb.files.textValid);
}

TEST_F(FilerTest, NamesKeepTheirCaseAndOpen) {
  file("prog.pas", "lower");
  dir("up");
  file("up/PROG.PAS", "upper");
  EXPECT_TRUE(prompt("\rprog.PAS\r"));
  FILE* f = openForReading(wb.files.textName);
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, 5, f), 5u);
  EXPECT_STREQ(buf, "lower");
  std::fclose(f);
  // Chosen from the list in all files: the name is the one on the disk.
  EXPECT_TRUE(prompt("1A", FileKind::all));
  EXPECT_EQ(wb.files.textName, root + "/up/PROG.PAS");
  EXPECT_TRUE(wb.files.textValid);
  f = openForReading(wb.files.textName);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}
