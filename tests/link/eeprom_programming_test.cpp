// EEPROM programming on the simulated board with a 28C256: the
// programming block through the bootstrap loader, the acknowledged
// packets, the start question, and the failure paths.
#include "link/eeprom_programming.h"

#include <gtest/gtest.h>

#include "link/board_session.h"
#include "link/runtime_top_pair.h"
#include "monitor/monitor_rig.h"

namespace {

// A programming block that speaks the protocol: ready byte, start
// address, packets written as 28C256 page writes with data polling, each
// answered with its sum (or a wrong sum for packet number `badPacket`),
// the final choice stored at $0200.
std::vector<uint8_t> programmingBlock(int badPacket = 0, int ready = 0x99) {
  std::string source =
      "        lds #0x03ff\n"
      "        ldx #0x1000\n"
      "        ldaa #0x25\n"
      "        staa 0x3c,x\n"  // normal expanded mode: the 28C256 on the bus
      "        ldaa #0x30\n"
      "        staa 0x2b,x\n"  // 9600 baud
      "        ldaa #0x0c\n"
      "        staa 0x2d,x\n"
      "        ldy #40000\n"  // let the host switch its rate
      "dl:     dey\n"
      "        bne dl\n"
      "        ldaa 0x2e,x\n"
      "        ldaa 0x2f,x\n"
      "        clr 0x0201\n"
      "        ldaa #" +
      std::to_string(ready) +
      "\n"
      "        bsr put\n"
      "        bsr get\n"
      "        psha\n"
      "        bsr get\n"
      "        tab\n"
      "        pula\n"
      "        xgdy\n"
      "next:   bsr get\n"
      "        cmpa #0x40\n"
      "        beq pk\n"
      "        cmpa #0x0a\n"  // the check: the address of the next packet
      "        bne fin\n"
      "        pshy\n"
      "        pula\n"
      "        bsr put\n"
      "        pula\n"
      "        bsr put\n"
      "        bra next\n"
      "pk:     inc 0x0201\n"
      "        pshy\n"
      "        ldy #0x0180\n"
      "        clrb\n"
      "rd:     bsr get\n"
      "        staa 0,y\n"
      "        aba\n"
      "        tab\n"
      "        iny\n"
      "        cpy #0x01c0\n"
      "        bne rd\n"
      "        puly\n"
      "        pshb\n"
      "        pshx\n"
      "        ldx #0x0180\n"
      "wr:     ldaa 0,x\n"  // the page, byte after byte
      "        staa 0,y\n"
      "        inx\n"
      "        iny\n"
      "        cpx #0x01c0\n"
      "        bne wr\n"
      "        dey\n"
      "pl:     cmpa 0,y\n"  // data polling on the last byte
      "        bne pl\n"
      "        iny\n"
      "        pulx\n"
      "        pula\n"
      "        ldab 0x0201\n"
      "        cmpb #" +
      std::to_string(badPacket) +
      "\n"
      "        bne ok\n"
      "        inca\n"
      "ok:     bsr put\n"
      "        bra next\n"
      "fin:    staa 0x0200\n"
      "        bsr put\n"  // the start command sent back
      "stay:   bra stay\n"
      "get:    brclr 0x2e,x,#0x20,get\n"
      "        ldaa 0x2f,x\n"
      "        rts\n"
      "put:    brclr 0x2e,x,#0x80,put\n"
      "        staa 0x2f,x\n"
      "        rts\n";
  std::vector<uint8_t> code = gnu_as::assemble(source, 0x0000);
  EXPECT_LE(code.size(), 256u);
  return code;
}

struct EepromRig : MonitorRig {
  explicit EepromRig(int badPacket = 0, const std::string& memory = "EEPR256")
      : MonitorRig(memory) {
    wb.settings.eepromFile =
        codeFile("LOADER.DCD", 0x0000, programmingBlock(badPacket));
    wb.settings.delay = 18;
    wb.files.codeValid = true;
  }
  std::string message(int n) const { return wb.messages.line[n - 1]; }
  uint8_t packets() { return board().ram[0x201]; }
  uint8_t choice() { return board().ram[0x200]; }
};

std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

bool burn(EepromRig& rig, std::initializer_list<std::string_view> keys,
          bool& start) {
  rig.type(keys);
  return rig.run([&](Workbench& wb) { programEeprom(wb, start); });
}

TEST(EepromProgramming, PacketsAreAcknowledgedAndTheStartAnswerIsSent) {
  struct Case {
    size_t size;
    const char* key;
    int packets;
    uint8_t answer;
    bool startFlag;
    const char* line3;
  } cases[] = {
      {130, "s", 3, 0xFF, false,
       "  Programm als Standalone-Sytem gestartet...."},
      {128, "H", 2, 0xF0, true, ""},
      {64, "n", 1, 0x00, false, "DRAL-light kurz ausschalten oder RESET geben"},
  };
  for (const Case& c : cases) {
    EepromRig rig;
    std::vector<uint8_t> code = counting(c.size);
    rig.wb.files.codeName = rig.codeFile("PROG.DCD", 0xA000, code);
    bool start = !c.startFlag;
    ASSERT_TRUE(burn(rig, {"x\r", c.key}, start)) << c.size;
    if (!c.startFlag) {  // H clears the screen for the program
      EXPECT_TRUE(rig.shows("Daten korrekt übertragen")) << rig.screenText();
    }
    EXPECT_EQ(rig.message(3), c.line3);
    pauseMs(serialLink(rig.wb), 5);  // the answer on its way
    EXPECT_EQ(start, c.startFlag);
    EXPECT_EQ(rig.packets(), c.packets) << c.size;
    EXPECT_EQ(rig.choice(), c.answer);
    for (size_t i = 0; i < code.size(); ++i)
      ASSERT_EQ(rig.board().ext[0x2000 + i], code[i]) << i;
  }
}

// Burns the current code file; the transfer fails and says so, and no
// start is asked for.
void expectFailedTransfer(EepromRig& rig) {
  bool start = true;
  ASSERT_TRUE(burn(rig, {"\r"}, start));
  EXPECT_FALSE(start);
  EXPECT_EQ(rig.message(2),
            "Fehlerhafte \x9A"
            "bertragung");
  EXPECT_FALSE(rig.shows("Daten korrekt"));
}

TEST(EepromProgramming, AWrongAcknowledgementStopsTheTransfer) {
  EepromRig rig(3);
  rig.wb.files.codeName = rig.codeFile("PROG.DCD", 0xA000, counting(400));
  expectFailedTransfer(rig);
  EXPECT_EQ(rig.message(4), "DRAL-light kurz ausschalten oder RESET geben");
  EXPECT_EQ(rig.packets(), 3);  // no packet after the third
}

TEST(EepromProgramming, AByteGarbledOnTheLineIsNeverReportedAsSuccess) {
  EepromRig rig;
  std::vector<uint8_t> code = counting(400);
  rig.wb.files.codeName = rig.codeFile("PROG.DCD", 0xA000, code);
  // Sync byte and block (257), start address (2), its check (1), two
  // packets (2 x 65), then the 0x40 of the third and ten of its bytes.
  serialLink(rig.wb).fault.atByte = 257 + 2 + 1 + 2 * 65 + 1 + 10;
  expectFailedTransfer(rig);
  EXPECT_EQ(rig.packets(), 3);
  // The EEPROM holds the code up to the last acknowledged packet.
  for (int i = 0; i < 128; ++i) ASSERT_EQ(rig.board().ext[0x2000 + i], code[i]);
  EXPECT_NE(rig.board().ext[0x2000 + 128 + 10], code[128 + 10]);
}

TEST(EepromProgramming, EscDuringTheTransferEndsIt) {
  EepromRig rig;
  CodeImage loader, code;
  ScreenGrid& s = rig.wb.console.screen;
  ASSERT_TRUE(readCodeFile(loader, rig.wb.settings.eepromFile, s));
  ASSERT_TRUE(
      readCodeFile(code, rig.codeFile("PROG.DCD", 0xA000, counting(400)), s));
  ASSERT_TRUE(sendProgrammingBlock(boardSession(rig.wb), loader));
  rig.keys("\x1b");  // typed while the code goes
  EXPECT_FALSE(sendEepromCode(boardSession(rig.wb), code));
  EXPECT_EQ(rig.message(2), "  Abbruch mit Esc");
  EXPECT_EQ(rig.message(4), "DRAL-light kurz ausschalten oder RESET geben");
  EXPECT_LE(rig.packets(), 1);  // none after the first
}

TEST(EepromProgramming, EscAndMissingFiles) {
  {
    EepromRig rig;
    rig.wb.files.codeName = rig.dir + "NONE.DCD";
    bool start = true;
    ASSERT_TRUE(burn(rig, {"ab\x1b"}, start));
    EXPECT_FALSE(start);
    EXPECT_EQ(rig.message(3), "EEprom wird nicht programmiert");
    EXPECT_TRUE(rig.shows("EEPROM-Programmierung"));
    EXPECT_TRUE(rig.shows("DRAL-light einschalten oder Reset-Impuls geben"));
  }
  {
    EepromRig rig;
    rig.wb.settings.eepromFile = rig.dir + "EEPR256.DCD";
    rig.wb.files.codeName = rig.dir + "NONE.DCD";
    bool start = false;
    ASSERT_TRUE(burn(rig, {"\r"}, start));
    EXPECT_EQ(rig.message(3),
              "Fehler beim Lesen der Datei " + rig.dir + "EEPR256.DCD");
  }
  {
    EepromRig rig;
    rig.wb.files.codeName = rig.dir + "NONE.DCD";
    bool start = false;
    ASSERT_TRUE(burn(rig, {"\r"}, start));
    EXPECT_EQ(rig.message(3), "Fehler beim Einlesen");
  }
}

// A runtime system with a top page needs the block's new address; a
// block without it (this one takes $0B for a start) is never reported as
// having burnt it.
TEST(EepromProgramming, ABlockWithoutTheNewAddressFailsATopPage) {
  EepromRig rig;
  rig.wb.files.codeName = toptest::makePair(rig.dir);
  expectFailedTransfer(rig);
  EXPECT_EQ(rig.choice(), EepromBlock::NewAddress);
}

TEST(EepromProgramming, ABlockThatDoesNotAnswerIsReported) {
  EepromRig rig;
  rig.wb.settings.eepromFile =
      rig.codeFile("MUTE.DCD", 0x0000, programmingBlock(0, 0x98));
  rig.wb.files.codeName = rig.codeFile("PROG.DCD", 0xA000, counting(10));
  bool start = false;
  ASSERT_TRUE(burn(rig, {"\r"}, start));
  EXPECT_EQ(rig.message(3),
            "\x9A"
            "bertragung der Datei " +
                rig.dir + "MUTE.DCD nicht gelungen");
  EXPECT_EQ(rig.packets(), 0);
}

}  // namespace
