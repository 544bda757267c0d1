// Loading, saving, block files and the block print, on real files.
#include "editor/editor_files.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "editor/text_file.h"
#include "editor_fixture.h"
#include "support/pipe_release.h"

namespace {
// Returns the control key as a one-character string, so that key sequences can be joined with +
// and typed by one keys() call.
std::string c(char letter) {
  return std::string(1, static_cast<char>(ctrl(letter)));
}
using Lines = std::vector<std::string>;
using EditorFiles = EditorFixture;

// Opens the Editor on a file with exactly these bytes.
void openBytes(EditorFixture& f, const std::string& bytes) {
  // The order matters: the file must exist and textName must point to it before openEditor loads
  // it. The table tests call this once per case, so no case sees the text of the one before.
  f.writeFile("T.DTX", bytes);
  f.wb.files.textName = f.path("T.DTX");
  initEditor(f.ed, f.wb);
  openEditor(f.ed);
}
}  // namespace

// A loaded line holds at most 79 characters and the rest goes on in new lines: 200 = 79 + 79 + 42,
// and 80 = 79 + 1. An empty line stays one line of length 0.
TEST_F(EditorFiles, LongLinesAreLoadedAsLinesOf79) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
  };
  for (const Case& k :
       {Case{200, {79, 79, 42}}, Case{79, {79}}, Case{80, {79, 1}},
        Case{300, {79, 79, 79, 63}}, Case{0, {0}}}) {
    openBytes(*this, std::string(k.length, 'q') + "\r\nnext\r\n");
    std::vector<std::string> got = lines();
    // One more than the pieces, for "next". This must be an ASSERT, because the loop below indexes
    // got by piece.
    ASSERT_EQ(got.size(), k.pieces.size() + 1) << k.length;
    for (size_t i = 0; i < k.pieces.size(); ++i)
      EXPECT_EQ(got[i].size(), k.pieces[i]) << k.length;
    EXPECT_EQ(got.back(), "next");
  }
}

// CR LF, LF and CR each end a line. An end after the last line adds no further line, so "a\n\n"
// gives two lines, not three, and an empty file gives one empty line. Ctrl-Z ends the text even in
// the middle of a line.
TEST_F(EditorFiles, LineEndsOfEveryKindAndControlZ) {
  struct Case {
    const char* bytes;
    Lines lines;
  };
  for (const Case& k :
       {Case{"a\r\nb\r\n", {"a", "b"}}, Case{"a\nb\n", {"a", "b"}},
        Case{"a\r\nb", {"a", "b"}}, Case{"a\rb\r", {"a", "b"}},
        Case{"a\n\n", {"a", ""}}, Case{"", {""}},
        Case{"a\r\nb\r\n\x1a", {"a", "b"}}, Case{"a\x1a rest", {"a"}}}) {
    openBytes(*this, k.bytes);
    EXPECT_EQ(lines(), k.lines) << k.bytes;
  }
  // Loads without openEditor, so that row 1 still holds the loading message when it is read.
  newText(ed.text);
  loadText(ed, wb.files.textName);
  EXPECT_EQ(row(1), "Lade  " + wb.files.textName + " ...");
}

TEST_F(EditorFiles, SaveWritesCrLfWithoutTrailingBlanksAndKeepsCp437) {
  std::string bytes =
      "line with blanks   \r\n\x84\x94\x81\xe1 \xc4\xb3\t\x01\r\n";
  openBytes(*this, bytes);
  // The queued F2 is the only key the editor gets here, since keys("") adds none.
  pushExtendedKey(wb.console, Key::F2);
  keys("");
  EXPECT_TRUE(ed.endFlag);
  EXPECT_EQ(readFile("T.DTX"),
            "line with blanks\r\n\x84\x94\x81\xe1 \xc4\xb3\t\x01\r\n");
  EXPECT_EQ(row(1), "Speichere " + wb.files.textName);
}

// The text ends at a Ctrl-Z, but saving writes the rest of the file back
// behind it unchanged: nothing of the file is lost.
TEST_F(EditorFiles, SaveKeepsWhatFollowsTheControlZ) {
  using namespace std::string_literals;
  // The expected file is the text, each line ended by CR LF, then everything from the first Ctrl-Z
  // on. So "a\x1a\x1a" gets a CR LF after the a, and both Ctrl-Z bytes follow it. The strings are
  // std::string because one tail contains a zero byte.
  struct Case {
    std::string bytes, typed, saved;
  };
  for (const Case& k : {
           Case{"a\r\nb\r\n\x1a", "", "a\r\nb\r\n\x1a"},
           Case{"a\r\n\x1a rest\r\nmore\x1a\0\xff"s, "x",
                "xa\r\n\x1a rest\r\nmore\x1a\0\xff"s},
           Case{"a\x1a\x1a", "", "a\r\n\x1a\x1a"},
           Case{"one\r\n", "", "one\r\n"},  // no Ctrl-Z: none added
       }) {
    openBytes(*this, k.bytes);
    keys(k.typed);  // the text may change; its rest stays
    EXPECT_TRUE(saveText(ed, wb.files.textName));
    EXPECT_EQ(readFile("T.DTX"), k.saved) << k.bytes;
  }
}

TEST_F(EditorFiles, LfOnlyFileIsSavedWithCrLf) {
  openBytes(*this, "one\ntwo\n");
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  EXPECT_EQ(readFile("T.DTX"), "one\r\ntwo\r\n");
}

TEST_F(EditorFiles, ShippedSettingsSurviveARoundTripByteForByte) {
  // The default settings as the build makes them, opened and saved
  // unchanged: no line is split, so no key is lost.
  std::ifstream in(std::string(WB_BUILD_DIR) + "/src/shell/main/DRALINFO.DTX",
                   std::ios::binary);
  std::string shipped(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(shipped.empty());
  writeFile("DRALINFO.DTX", shipped);
  openFile("DRALINFO.DTX");
  for (const std::string& line : lines()) EXPECT_LT(line.size(), 80u) << line;
  extended(Key::F2);
  EXPECT_TRUE(ed.endFlag);
  // Saving turns line ends into CR LF and drops trailing blanks, so this also requires the shipped
  // file to have neither bare LF ends nor trailing blanks.
  EXPECT_EQ(readFile("DRALINFO.DTX"), shipped);
  MessageLines m;
  Settings s;
  loadSettings(s, m, dir.string() + "/", 18);
  // Empty message lines show that the saved file was read without a complaint.
  for (const std::string& line : m.line) EXPECT_EQ(line, "");
  EXPECT_EQ(s.port, "SIM");
}

TEST_F(EditorFiles, NewFileStartsEmptyAndIsCreatedOnSave) {
  wb.files.textName = path("NEU.DTX");
  initEditor(ed, wb);
  openEditor(ed);
  EXPECT_EQ(lines(), (Lines{""}));
  keys("hallo");
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  EXPECT_EQ(readFile("NEU.DTX"), "hallo\r\n");
}

// Loading and saving must both find demo.dtx. A save that took the name literally would leave a
// second file, DEMO.DTX, beside it.
TEST_F(EditorFiles, SaveGoesToTheFileFoundWithoutRegardToCase) {
  writeFile("demo.dtx", "old\r\n");
  wb.files.textName = path("DEMO.DTX");
  initEditor(ed, wb);
  openEditor(ed);
  EXPECT_EQ(lines(), (Lines{"old"}));
  keys("n");
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  EXPECT_EQ(readFile("demo.dtx"), "nold\r\n");
  EXPECT_FALSE(std::filesystem::exists(path("DEMO.DTX")));
}

// A file with a second name (a hard link) stays one file: both names show
// what was saved.
TEST_F(EditorFiles, SaveKeepsAHardLinkedFileOneFile) {
  open({"alt"});
  ASSERT_EQ(link(wb.files.textName.c_str(), path("ZWEIT.DTX").c_str()), 0);
  keys("neu");
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  EXPECT_EQ(readFile("T.DTX"), "neualt\r\n");
  // If the save put a new file in place of T.DTX, this name would still show "alt".
  EXPECT_EQ(readFile("ZWEIT.DTX"), "neualt\r\n");
}

// A link that points nowhere: the save makes the file it names, and the
// link stays a link.
TEST_F(EditorFiles, SaveThroughALinkThatPointsNowhereMakesItsFile) {
  // The relative target counts from the link's own directory, so ZIEL.DTX has to appear beside
  // LINK.DTX.
  std::filesystem::create_symlink("ZIEL.DTX", path("LINK.DTX"));
  openFile("LINK.DTX");
  keys("neu");
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  EXPECT_TRUE(std::filesystem::is_symlink(path("LINK.DTX")));
  EXPECT_EQ(readFile("ZIEL.DTX"), "neu\r\n");
}

TEST_F(EditorFiles, SaveKeepsAccessRightsAndLeavesNoTemporaryFile) {
  open({"x"});
  chmod(wb.files.textName.c_str(), 0640);
  // Giving a file to another owner needs privileges, so ownership is checked only when the tests
  // run as root.
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(wb.files.textName.c_str(), 1234, 2345), 0);
  }
  EXPECT_TRUE(saveText(ed, wb.files.textName));
  struct stat st;
  ASSERT_EQ(stat(wb.files.textName.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);  // the owner stays
    EXPECT_EQ(st.st_gid, 2345u);
  }
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(EditorFiles, FailedSaveKeepsTheEditorOpenAndTheText) {
  writeFile("plain", "a file, not a directory");
  // Two ways to fail: the directory does not exist, or a plain file stands where it should be.
  for (std::string name : {path("missing/T.DTX"), path("plain/T.DTX")}) {
    open({"text"});
    wb.files.textName = name;
    pauses.clear();
    pushExtendedKey(wb.console, Key::F2);
    keys("");
    EXPECT_FALSE(ed.endFlag) << name;
    EXPECT_EQ(pauses.size(), 1u);
    EXPECT_EQ(lines(), (Lines{"text"}));
    EXPECT_EQ(row(2), "text");  // the screen is back
  }
  // On the screen during the pause: the name and the message.
  open({"text"});
  wb.files.textName = path("missing/T.DTX");
  // Called directly, saveText leaves its message on row 2. After F2 above, the editor had already
  // drawn the text over it.
  EXPECT_FALSE(saveText(ed, wb.files.textName));
  EXPECT_EQ(row(1), "Speichere " + wb.files.textName);
  EXPECT_EQ(row(2), "Textdatei konnte nicht gespeichert werden");
}

TEST_F(EditorFiles, SaveThatFailsHalfwayLeavesTheOldFileIntact) {
  std::vector<std::string> big(200, std::string(70, 'n'));
  open({"the old text"});
  std::string old = readFile("T.DTX");
  // The first pass reuses the line that is there, the others append. Saved, this makes 200 * 72 =
  // 14400 bytes, well over the limit set below.
  for (size_t i = 0; i < big.size(); ++i) {
    // Replace the text in memory with 200 long lines.
    if (i) appendLine(ed.text);
    setText(ed.text.lastLine, big[i]);
  }
  // Files may not grow beyond 4 KiB: the write fails partway.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, which would end the test program. With the signal
  // ignored, the write returns an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so that the old value can be set again
  // without privileges.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = saveText(ed, wb.files.textName);
  // Limit and handler are restored before any expectation, so that neither affects the checks or
  // later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(readFile("T.DTX"), old);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(EditorFiles, SaveOverADirectoryFailsCleanly) {
  std::filesystem::create_directory(path("D.DTX"));
  open({"x"});
  EXPECT_FALSE(saveText(ed, path("D.DTX")));
  EXPECT_TRUE(std::filesystem::is_directory(path("D.DTX")));
}

TEST_F(EditorFiles, BlockWriteKeepsTrailingBlanksAndAddsTheExtension) {
  open({"one", "two  ", "three "});
  keys(c('X') + c('K') + "B" + c('X') + c('K') + "K");
  keys(c('K') + "W" + path("BLOCK") + "\r");
  EXPECT_EQ(readFile("BLOCK.DTX"), "two  \r\nthree \r\n");
  keys(c('K') + "W" + path("OTHER.TXT") + "\r");
  EXPECT_EQ(readFile("OTHER.TXT"), "two  \r\nthree \r\n");
  keys(c('K') + "W" + path("missing/X") + "\r");
  EXPECT_EQ(pauses, (Lines{"Datei konnte nicht geschrieben werden"}));
  EXPECT_EQ(row(1).substr(0, 12), "DRAL-Editor:");
  // Hiding the block is enough to stop the write, although its marks were set.
  keys(c('K') + "H" + c('K') + "W");  // no block shown: no question
  EXPECT_NE(row(1).substr(0, 8), "Filename");
}

TEST_F(EditorFiles, BlockReadInsertsTheFileAsTheBlock) {
  writeFile("IN.DTX", "r1\r\n" + std::string(90, 'w') + "\nr3");
  open({"one", "two"});
  keys(c('X') + c('K') + "R" + path("IN") + "\r");
  // Unlike a loaded text, a block file's long line is cut: of the 90 characters 79 stay and the
  // other 11 do not become a line. The last line counts without a line end.
  EXPECT_EQ(lines(), (Lines{"one", "r1", std::string(79, 'w'), "r3", "two"}));
  EXPECT_EQ(ed.text.lineNumber, 2);
  EXPECT_EQ(ed.text.blockBegin, 2);
  EXPECT_EQ(ed.text.blockEnd, 4);
  EXPECT_TRUE(ed.text.blockShown);
  EXPECT_EQ(row(3), "r1");
  // Text line n stands on screen row n + 1. Row 3 is r1 inside the block, row 6 is "two" behind
  // it; block lines are the ones not shown high.
  EXPECT_FALSE(high(1, 3));
  EXPECT_TRUE(high(1, 6));

  open({"first"});  // on the first line the inserted lines come first
  keys(c('K') + "R" + path("IN.DTX") + "\r");
  EXPECT_EQ(getText(ed.text.firstLine), "r1");
  EXPECT_EQ(getText(ed.text.topLine), "r1");
  EXPECT_EQ(row(2), "r1");

  writeFile("EMPTY.DTX", "");
  open({"a", "b"});
  keys(c('X') + c('K') + "R" + path("EMPTY") + "\r");
  EXPECT_EQ(lines(), (Lines{"a", "b"}));
  EXPECT_TRUE(ed.text.blockShown);
  // An empty block has its begin one above its end, so no line falls inside it and row 3 stays
  // high.
  EXPECT_EQ(ed.text.blockBegin, 2);
  EXPECT_EQ(ed.text.blockEnd, 1);
  EXPECT_TRUE(high(1, 3));

  keys(c('K') + "R" + path("NONE") + "\r");
  std::filesystem::create_directory(path("SUB.DTX"));
  keys(c('K') + "R" + path("SUB") + "\r");
  ASSERT_EQ(mkfifo(path("PIPE.DTX").c_str(), 0600), 0);
  {
    // Opening a pipe to read can block until a writer comes, so the guard is held around this
    // read.
    PipeRelease release(path("PIPE.DTX"));
    keys(c('K') + "R" + path("PIPE") + "\r");
  }
  // Exactly three entries: missing file, directory and pipe. The empty file before them was no
  // error.
  EXPECT_EQ(pauses,
            (Lines{"Kann Datei nicht lesen ...", "Kann Datei nicht lesen ...",
                   "Kann Datei nicht lesen ..."}));
  EXPECT_EQ(lines(), (Lines{"a", "b"}));
}

TEST_F(EditorFiles, BlockPrintGoesToThePrinterOutput) {
  open({"one", "two  ", "three"});
  keys(c('K') + "P");  // no block: nothing printed
  EXPECT_FALSE(std::filesystem::exists(path("LPT1.PRN")));
  keys(c('X') + c('K') + "B" + c('X') + c('K') + "K" + c('K') + "P");
  // The output is closed first, so that the file is complete when it is read.
  closePrinter(wb.printer);
  EXPECT_EQ(readFile("LPT1.PRN"), "two  \r\nthree\r\n");
  wb.printer.target = path("missing/LPT1.PRN");
  keys(c('K') + "p");
  EXPECT_EQ(pauses, (Lines{"Drucker nicht bereit ..."}));
  setPrinterTarget(wb.printer, "|exit 2");
  keys(c('K') + "p");
  // The list still holds the first failure. A command's exit code is known only once it has ended,
  // hence the different message.
  EXPECT_EQ(pauses, (Lines{"Drucker nicht bereit ...",
                           "Druckbefehl <exit 2> mit Fehler 2 beendet"}));
}

TEST(TextFile, DefaultExtension) {
  EXPECT_EQ(withDefaultExtension("TEST"), "TEST.DTX");
  EXPECT_EQ(withDefaultExtension("TEST.TXT"), "TEST.TXT");
  // Only a dot in the last part of the path counts as an extension; the one in "dir.x" does not.
  EXPECT_EQ(withDefaultExtension("../dir.x/TEST"), "../dir.x/TEST.DTX");
  EXPECT_EQ(withDefaultExtension("a.b/c.PAS"), "a.b/c.PAS");
}
