// The terminal entries of the runtime system: cursor placement, upper
// case, key query, key read and line read, as the host serves them.
#include "firmware/firmware_rig.h"
#include "link/board_session.h"

namespace {

TEST(TerminalEntries, CursorUpcaseKeyQueryKeyAndLine) {
  FirmwareRig rig;
  rig.boot();
  rig.run(
      assembled("        ORG $A000\n"
                "        LDX #5\n"
                "        PSHX\n"
                "        LDX #3\n"
                "        PSHX\n"
                "        JSR " +
                entry(15) +
                "\n"                   // GOTOXY(5, 3)
                "        LDAA #$84\n"  // a umlaut
                "        PSHA\n"
                "        JSR " +
                entry(16) +
                "\n"
                "        JSR " +
                entry(11) +
                "\n"
                "        LDAA #'q'\n"
                "        PSHA\n"
                "        JSR " +
                entry(16) +
                "\n"
                "        JSR " +
                entry(11) +
                "\n"
                "        JSR " +
                entry(19) +
                "\n"  // KEYPRESSED
                "        PULA\n"
                "        ADDA #'0'\n"
                "        PSHA\n"
                "        JSR " +
                entry(11) +
                "\n"
                "        JSR " +
                entry(17) +
                "\n"  // READCHR
                "        JSR " +
                entry(11) +
                "\n"
                "        STS $0040\n"
                "        JSR " +
                entry(18) +
                "\n"              // READSTR
                "        PULB\n"  // the length
                "        ADDB #'0'\n"
                "        PSHB\n"
                "        JSR " +
                entry(11) +
                "\n"
                "        PULA\n"  // the first character
                "        PSHA\n"
                "        JSR " +
                entry(11) +
                "\n"
                "        LDS $0040\n"
                "        RTS\n"));
  // GOTOXY: 0x1E, row, column, each echoed.
  EXPECT_EQ(rig.get(), 0x1E);
  sendByte(serialLink(rig.wb), 0x1E);
  EXPECT_EQ(rig.get(), 3);
  sendByte(serialLink(rig.wb), 3);
  EXPECT_EQ(rig.get(), 5);
  sendByte(serialLink(rig.wb), 5);
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "\x8EQ");
  ASSERT_EQ(request, 0x01);  // key query
  sendByte(serialLink(rig.wb), 0x01);
  EXPECT_EQ(rig.serveText(request), "1");
  ASSERT_EQ(request, 0x02);  // key read, shown by the program
  sendByte(serialLink(rig.wb), 'z');
  EXPECT_EQ(rig.serveText(request), "z");
  // READSTR: keys with echo; backspace removes, Enter ends with CR LF.
  std::string echoed;
  for (int key : {int('A'), int('X'), 8, int('B'), int('C'), 13}) {
    ASSERT_EQ(request, 0x02);
    sendByte(serialLink(rig.wb), static_cast<uint8_t>(key));
    echoed += rig.serveText(request);
  }
  EXPECT_EQ(echoed, "AX\bBC\r\n3A");
  EXPECT_EQ(request, 0x00);
}

}  // namespace
