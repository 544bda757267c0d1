#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/menu_harness.h"
#include "platform/process.h"

using harness::Menu;
using ::testing::ElementsAre;

namespace {

std::string horizontal(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "─";
  return s;
}

// A row inside a frame: the UTF-8 text padded to 77 characters.
std::string inner(const std::string& text) {
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return "│" + text + std::string(77 - chars, ' ') + "│";
}

void chooseText(CurrentFiles& f) {
  f.textName = "PROG.DTX";
  f.textValid = true;
}

void chooseCode(CurrentFiles& f) {
  f.codeName = "PROG.DCD";
  f.codeValid = true;
}

}  // namespace

TEST(MainPage, FramesMenuLineFilesAndSignOn) {
  Menu m;
  m.run();  // stops at the first key wait
  EXPECT_FALSE(m.quit);
  std::string top = "┌" + horizontal(77) + "┐";
  std::string bottom = "└" + horizontal(77) + "┘";
  EXPECT_EQ(m.row(1), top);
  EXPECT_EQ(m.row(2),
            "│ DRAL-light: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  "
            "File  Quit [2.2]│");
  EXPECT_EQ(m.row(3), inner(""));
  EXPECT_EQ(m.row(4), inner("[Text : <leer>]"));
  EXPECT_EQ(m.row(5), inner("[Code : <leer>]"));
  EXPECT_EQ(m.row(6), bottom);
  EXPECT_EQ(m.row(10), top);
  EXPECT_NE(m.row(13).find("DRAL-light"), std::string::npos);  // sign-on
  EXPECT_EQ(m.row(13).substr(0, 3), "│");
  EXPECT_EQ(m.row(17), bottom);
  EXPECT_EQ(m.row(7), "");
  EXPECT_EQ(m.wb.console.screen.col, 78);
  EXPECT_EQ(m.wb.console.screen.row, 2);

  // The next page shows the files and has emptied the message lines.
  m.wb.files.textName = "DEMO.PAS";
  m.wb.files.textValid = true;
  m.wb.files.codeName = "DEMO.DCD";
  m.wb.files.codeValid = true;
  m.keys("?");
  m.run();
  EXPECT_EQ(m.row(4), inner("[Text : DEMO.PAS]"));
  EXPECT_EQ(m.row(5), inner("[Code : DEMO.DCD]"));
  EXPECT_EQ(m.row(13), inner(""));
}

TEST(MainPage, LongFileNamesShowTheirEndInsideTheFrame) {
  Menu m;
  m.wb.files.textName = "/home/user/" + std::string(80, 'x') + "/DEMO.PAS";
  m.wb.files.textValid = true;
  m.run();
  std::string r4 = m.row(4);
  EXPECT_EQ(r4.substr(0, 3 + 11), "│[Text : ...");
  EXPECT_EQ(r4.substr(r4.size() - 3 - 9), "DEMO.PAS]│");
  EXPECT_EQ(m.row(5), inner("[Code : <leer>]"));
}

TEST(MainPage, NamesWithUmlautsShowAsTheirCharacters) {
  Menu m;
  m.wb.files.textName = "/tmp/Gr\u00fc\u00dfe.PAS";  // UTF-8 on disk
  m.wb.files.textValid = true;
  m.run();
  EXPECT_EQ(m.row(4), inner("[Text : /tmp/Gr\u00fc\u00dfe.PAS]"));
}

TEST(MenuLoop, QuitEndsTheLoopWithTheCursorOnRow18) {
  Menu m;
  m.keys("q");
  m.run();
  EXPECT_TRUE(m.quit);
  EXPECT_EQ(m.wb.console.screen.row, 18);
  EXPECT_EQ(m.wb.console.screen.col, 1);
  EXPECT_TRUE(m.calls().empty());
}

TEST(MenuLoop, TranslatorsPromptForATextFirstInEitherCase) {
  struct Case {
    const char* key;
    const char* question;
    const char* translator;
    const char* kind;  // as the prompt is called: ":" and the kind
  } cases[] = {
      {"p", "Welches Pascal-Textfile compilieren ?", "pascal", ":pascal"},
      {"A", "Welches Textfile assemblieren ?", "assembler", ":assembler"},
      {"b",
       "Welches Basic-Textfile \x81"
       "bersetzen ?",
       "basic", ":basic"},
  };
  for (const Case& c : cases) {
    Menu m;
    m.keys(c.key);  // no choice: the translator is not called
    m.keys(c.key);
    m.script.choose = nullptr;
    m.run();
    ASSERT_EQ(m.calls().size(), 2u) << c.key;
    // Each letter lists its own sources (and *.DTX).
    EXPECT_EQ(m.calls()[0], std::string("filePrompt:") + c.question + c.kind);

    Menu n;
    n.script.choose = chooseText;
    n.keys(c.key);
    n.keys(c.key);  // now the text is chosen: no prompt
    n.run();
    EXPECT_THAT(n.calls(),
                ElementsAre(std::string("filePrompt:") + c.question + c.kind,
                            c.translator, c.translator))
        << c.key;
  }
}

TEST(MenuLoop, ExecuteNeedsRamAndAlwaysEndsWithAKeyWait) {
  Menu eeprom("MEMORY=EEPR256\r\n");
  eeprom.keys("x");
  eeprom.run();
  EXPECT_TRUE(eeprom.calls().empty());
  EXPECT_EQ(eeprom.row(12), inner("   <X> nur mit RAM möglich"));

  Menu m;  // RAM, and the prompt is left without a choice
  m.keys("x");
  m.run();
  EXPECT_THAT(m.calls(),
              ElementsAre("filePrompt:Welches Codefile starten ?:code"));
  EXPECT_EQ(m.row(25), "Taste ...");

  // An extended key answers the wait whole: its scan code (77, 'M') does
  // not reach the menu.
  Menu k;
  k.script.choose = chooseCode;
  k.keys("X");
  k.extendedKey(Key::Right);
  k.keys("Q");
  k.run();
  EXPECT_TRUE(k.quit);
  EXPECT_THAT(
      k.calls(),
      ElementsAre("filePrompt:Welches Codefile starten ?:code", "download"));
}

TEST(MenuLoop, BurnNeedsEepromAndStartsTheHostServiceOnRequest) {
  Menu ram;
  ram.keys("s");
  ram.run();
  EXPECT_TRUE(ram.calls().empty());
  EXPECT_EQ(ram.row(12), inner("  <S> nur mit EEprom 28C256 möglich"));

  for (const char* memory : {"EEPR256", "EEPR256S"}) {
    Menu m(std::string("MEMORY=") + memory + "\r\n");
    m.script.choose = chooseCode;
    m.keys("ss");
    m.script.startFlag = true;
    m.run();
    EXPECT_THAT(
        m.calls(),
        ElementsAre("filePrompt:Welches Codefile ins EEprom brennen?:code",
                    "eeprom", "hostService", "eeprom", "hostService"))
        << memory;
  }
  Menu m("MEMORY=EEPR256\r\n");
  m.wb.files.codeValid = true;
  m.keys("s");
  m.run();
  EXPECT_THAT(m.calls(), ElementsAre("eeprom"));  // start flag not set
}

TEST(MenuLoop, OtherKeysAndExtendedKeys) {
  Menu m;
  m.keys("fmc");
  m.extendedKey(Key::Right);  // 0, 77: no action, not 'M'
  m.extendedKey(Key::F1);
  m.keys("Z1 ");
  m.run();
  EXPECT_THAT(m.calls(),
              ElementsAre("filePrompt:Welche Datei ausw\x84hlen ?:all",
                          "monitor", "config"));
}

TEST(MenuLoop, EditUsesTheBuiltInEditorOrTheExternalOne) {
  Menu builtIn;
  builtIn.keys("e");  // no text chosen: prompt only
  builtIn.script.choose = nullptr;
  builtIn.run();
  EXPECT_THAT(builtIn.calls(),
              ElementsAre("filePrompt:Welches Textfile editieren ?:text"));

  Menu m;
  m.script.choose = chooseText;
  m.keys("ee");
  m.run();
  EXPECT_THAT(m.calls(),
              ElementsAre("filePrompt:Welches Textfile editieren ?:text",
                          "editor", "editor"));

  Menu ext("EDITOR=/usr/bin/Mein-Editor\r\n");
  ext.wb.files.textName = "Prog.dtx";
  ext.wb.files.textValid = true;
  ext.keys("e");
  ext.run();
  EXPECT_THAT(ext.calls(), ElementsAre("child:/usr/bin/Mein-Editor"));
  EXPECT_THAT(ext.script.childArgs, ElementsAre("Prog.dtx"));
  EXPECT_EQ(rowUtf8(ext.script.screenAtChild, 1),
            "Rufe /usr/bin/Mein-Editor...");
}

TEST(MenuLoop, EditingTheSettingsFileMakesThemEffectiveAtOnce) {
  Menu m;
  EXPECT_EQ(m.wb.settings.com, 1);
  m.wb.files.textName = m.wb.programDir + "DRALINFO.DTX";
  m.wb.files.textValid = true;
  m.writeSettings("COM=3\r\nRUNTIME=$9000\r\n");
  m.wb.calibrate = [] { return uint16_t{40}; };  // measured again
  m.keys("e");
  m.run();
  EXPECT_THAT(m.calls(), ElementsAre("editor"));
  EXPECT_EQ(m.wb.settings.com, 3);
  EXPECT_EQ(m.wb.settings.runtime, 0x9000);
  EXPECT_EQ(m.wb.settings.port, "");  // back to the defaults first
  EXPECT_EQ(m.wb.settings.delay, 40);
}

TEST(MenuLoop, ExternalEditorRunsAsAChildAndTheSettingsAreReadAgain) {
  // A real child program: a script that appends an entry to its argument.
  Menu m;
  harness::fs::path editor = m.dir / "editor.sh";
  std::ofstream(editor) << "#!/bin/sh\nprintf 'CODE=$B000\\r\\n' >> \"$1\"\n";
  harness::fs::permissions(editor, harness::fs::perms::owner_all);
  m.writeSettings("EDITOR=" + editor.string() + "\r\n");
  m.keys("e");  // loads the new EDITOR
  m.wb.files.textName = m.wb.programDir + "DRALINFO.DTX";
  m.wb.files.textValid = true;
  m.entries.runChild = runChildProgram;
  loadWorkbenchSettings(m.wb);
  ASSERT_EQ(m.wb.settings.editor, editor.string());
  m.run();
  EXPECT_EQ(m.wb.settings.code, 0xB000);
  EXPECT_EQ(m.wb.settings.editor, editor.string());
}

// A menu action's print job ends with the action: a printer command that
// fails is told on the main page, below what the action reported.
TEST(MenuLoop, AFailingPrinterCommandIsToldOnTheMainPage) {
  Menu m("PORT=SIM\r\nPRINTER=|exit 3\r\n");
  m.script.choose = chooseText;
  m.entries.runAssembler = [](Workbench& wb) {
    setMessage(wb.messages, 1, "0 Fehler");
    for (int i = 0; i < 20; ++i) printLine(wb.printer, "Listenzeile");
  };
  m.keys("a");
  m.run();
  EXPECT_EQ(m.row(11), inner(" 0 Fehler"));
  EXPECT_EQ(m.row(16), inner("  Druckbefehl <exit 3> mit Fehler 3 beendet"));
}

// The external editor: "Rufe ..." is on the screen when it is started, and
// a program that cannot be started or ends with an error is told.
TEST(MenuLoop, ExternalEditorThatFailsIsTold) {
  struct Case {
    std::string editor;
    int result;  // of starting the editor
    std::string message;
  };
  // A path too long for the line is shortened at its front, so that the
  // line still says what went wrong.
  const std::string longPath = "/opt/" + std::string(60, 'x');
  const Case cases[] = {
      {"/opt/ed", 0, ""},
      {"/opt/ed", -1, " Editor </opt/ed> kann nicht gestartet werden"},
      {"/opt/ed", 3, " Editor </opt/ed> mit Fehler 3 beendet"},
      {longPath, -1,
       " Editor <..." + std::string(35, 'x') + "> kann nicht gestartet werden"},
  };
  for (const Case& c : cases) {
    Menu m("EDITOR=" + c.editor + "\r\n");
    m.script.choose = chooseText;
    m.script.childResult = c.result;
    m.keys("e");
    m.run();
    EXPECT_EQ(rowUtf8(m.script.screenAtChild, 1), "Rufe " + c.editor + "...");
    EXPECT_EQ(m.row(12), inner(" " + c.message)) << c.result;
  }
}
