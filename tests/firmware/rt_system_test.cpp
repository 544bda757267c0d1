// The runtime library inside SYS6811L on the simulated board: programs
// that call the entries as the Pascal and the Basic compiler's code does,
// their output served through the host's requests.
#include "firmware/firmware_rig.h"

namespace {

std::string runProgram(const std::string& body) {
  FirmwareRig rig;
  rig.boot();
  std::string src = "        ORG $A000\n" + body;
  size_t p;
  while ((p = src.find("@")) != std::string::npos) {
    int k = std::stoi(src.substr(p + 1, 2));
    src.replace(p, 3, entry(k));
  }
  rig.run(assembled(src));
  uint8_t request = 0xEE;
  std::string text = rig.serveText(request);
  EXPECT_EQ(request, 0x00) << text;
  EXPECT_EQ(readRegs(rig).s, 0x03FF);
  return text;
}

TEST(RtSystem, PascalStyleCallsOfEachGroup) {
  std::string out = runProgram(
      // WRITEINT(-42, 5)
      "        LDX #$FFD6\n        PSHX\n        LDX #5\n        PSHX\n"
      "        JSR @12\n"
      // WRITEREAL(2.5, 2, 8, 3)
      "        LDX #$0002\n        PSHX\n        LDX #$5000\n        PSHX\n"
      "        LDX #2\n        PSHX\n        LDX #8\n        PSHX\n"
      "        LDX #3\n        PSHX\n        JSR @13\n"
      "        JSR @10\n"
      // WRITESTR(CONCAT('AB', 'CD'), 0)
      "        LDX #S1\n        PSHX\n        JSR @50\n"
      "        LDX #S2\n        PSHX\n        JSR @50\n        JSR @52\n"
      "        LDX #0\n        PSHX\n        JSR @14\n"
      // WRITEINT(7 * 6 DIV 4, 3)
      "        LDX #7\n        PSHX\n        LDX #6\n        PSHX\n"
      "        JSR @05\n        LDX #4\n        PSHX\n        JSR @06\n"
      "        LDX #3\n        PSHX\n        JSR @12\n"
      // WRITEINT(ORD(3 IN [3]), 2): the element widened below the set
      "        LDX #3\n        PSHX\n"
      "        LDAB #16\n        LDX #0\nSETL    PSHX\n        DECB\n"
      "        BNE SETL\n        LDAA #3\n        PSHA\n        JSR @66\n"
      "        JSR @65\n        CLRB\n        PSHB\n"
      "        LDX #2\n        PSHX\n        JSR @12\n"
      // WRITEREAL(SQRT(FLOAT(16)), 1, 1, 1)
      "        LDX #16\n        PSHX\n        JSR @32\n        JSR @34\n"
      "        LDX #1\n        PSHX\n        PSHX\n        PSHX\n"
      "        JSR @13\n"
      // WRITEREAL(LN(FLOAT(10)), 2, 9, 6): LN lies in the top page;
      // WRITEREAL(ARCTAN(FLOAT(3)), 2, 9, 6): 1 / 3 by the division
      // kernel there
      "        LDX #10\n        PSHX\n        JSR @32\n        JSR @45\n"
      "        LDX #2\n        PSHX\n        LDX #9\n        PSHX\n"
      "        LDX #6\n        PSHX\n        JSR @13\n"
      "        LDX #3\n        PSHX\n        JSR @32\n        JSR @43\n"
      "        LDX #2\n        PSHX\n        LDX #9\n        PSHX\n"
      "        LDX #6\n        PSHX\n        JSR @13\n"
      // WRITEINT(MEMAVAIL, 6)
      "        JSR @59\n        LDX #6\n        PSHX\n        JSR @12\n"
      "        JSR @10\n"
      "        RTS\n"
      "S1      STR 'AB'\n"
      "S2      STR 'CD'\n");
  EXPECT_EQ(out, "  -42   2.500\r\nABCD 10 14 2.302585 1.249046  7680\r\n");
}

TEST(RtSystem, BasicStyleCallsOfEachGroup) {
  std::string out = runProgram(
      // A% = 12: PRINT A% * 3;
      "        LDX #12\n        STX $44\n"
      "        LDX $44\n        PSHX\n        LDX #3\n        PSHX\n"
      "        JSR @05\n        JSR @32\n"
      "        LDX #1\n        PSHX\n        PSHX\n        PSHX\n"
      "        JSR @13\n"
      // PRINT "X"\4;
      "        LDX #LIT\n        PSHX\n        JSR @50\n"
      "        LDX #4\n        PSHX\n        JSR @14\n"
      // PRINT LEFT$("HALLO", 2);
      "        LDX #LIT2\n        PSHX\n        JSR @50\n        LDX #1\n"
      "        PSHX\n        LDX #2\n        PSHX\n        JSR @53\n"
      "        CLRA\n        PSHA\n        PSHA\n        JSR @14\n"
      // PRINT VAL("2.5E1")\6\1
      "        LDX #LIT3\n        PSHX\n        JSR @50\n        JSR @26\n"
      "        LDX #2\n        PSHX\n        LDX #6\n        PSHX\n"
      "        LDX #1\n        PSHX\n        JSR @13\n"
      // PRINT STR$(EXP(0))
      "        LDX #0\n        PSHX\n        PSHX\n        JSR @44\n"
      "        LDX #1\n        PSHX\n        PSHX\n        PSHX\n"
      "        JSR @25\n        CLRA\n        PSHA\n        PSHA\n"
      "        JSR @14\n"
      "        JSR @10\n"
      "        RTS\n"
      "LIT     STR 'X'\n"
      "LIT2    STR 'HALLO'\n"
      "LIT3    STR '2.5E1'\n");
  EXPECT_EQ(out, "36   XHA  25.01\r\n");
}

}  // namespace
