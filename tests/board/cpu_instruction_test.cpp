// Instruction semantics of the reference manual, case by case: results,
// every condition-code bit (S X H I N Z V C = 80 40 20 10 08 04 02 01)
// and the E cycles of each opcode and addressing mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cpu_cases.h"
#include "cpu_fixture.h"
#include "isa/opcode_table.h"

namespace {

void runAll(const CpuCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) runCpuCase(cases[i]);
}
#define RUN_CASES(table) runAll(table, sizeof table / sizeof table[0])

const CpuCase kLoads[] = {
    {"LDAA imm N", "86 80", "", "A=80 CC=08", 2},
    {"LDAA imm Z, V cleared, C kept", "86 00", "CC=03", "A=00 CC=05", 2},
    {"LDAA dir", "96 12", "M0012=7F", "A=7F", 3},
    {"LDAA ind,X", "A6 05", "M0105=01", "A=01", 4},
    {"LDAA ind,Y", "18 A6 05", "M0205=FF", "A=FF CC=08", 5},
    {"LDAA ext", "B6 12 34", "M1234=42", "A=42", 4},
    {"LDAB ext", "F6 12 34", "M1234=80", "B=80 CC=08", 4},
    {"LDAB ind,Y", "18 E6 00", "M0200=01", "B=01", 5},
    {"LDD imm", "CC 80 00", "", "A=80 B=00 CC=08", 3},
    {"LDD dir", "DC 12", "M0012=12 M0013=34", "A=12 B=34", 4},
    {"LDD ind,X", "EC 00", "M0100=00 M0101=01", "A=00 B=01", 5},
    {"LDD ind,Y Z", "18 EC 10", "A=11 B=22", "A=00 B=00 CC=04", 6},
    {"LDD ext", "FC 12 34", "M1234=FF M1235=FE", "A=FF B=FE CC=08", 5},
    {"LDX imm", "CE 12 34", "", "X=1234", 3},
    {"LDX dir", "DE 20", "M0020=12 M0021=34", "X=1234", 4},
    {"LDX ind,X", "EE 00", "M0100=00 M0101=00", "X=0000 CC=04", 5},
    {"LDX ind,Y (page 4)", "CD EE 02", "M0202=80 M0203=01", "X=8001 CC=08", 6},
    {"LDX ext", "FE 12 34", "M1234=AA M1235=55", "X=AA55 CC=08", 5},
    {"LDY imm", "18 CE 00 00", "", "Y=0000 CC=04", 4},
    {"LDY dir", "18 DE 20", "M0020=01 M0021=02", "Y=0102", 5},
    {"LDY ind,X (page 3)", "1A EE 04", "M0104=AB M0105=CD", "Y=ABCD CC=08", 6},
    {"LDY ind,Y", "18 EE 00", "M0200=00 M0201=07", "Y=0007", 6},
    {"LDY ext", "18 FE 12 34", "M1234=01 M1235=02", "Y=0102", 6},
    {"LDS imm", "8E 01 FF", "", "SP=01FF", 3},
    {"LDS dir", "9E 20", "M0020=80 M0021=00", "SP=8000 CC=08", 4},
    {"LDS ind,X", "AE 00", "M0100=01 M0101=00", "SP=0100", 5},
    {"LDS ind,Y", "18 AE 00", "M0200=12 M0201=34", "SP=1234", 6},
    {"LDS ext", "BE 12 34", "M1234=00 M1235=00", "SP=0000 CC=04", 5},
};

const CpuCase kStores[] = {
    {"STAA dir", "97 30", "A=80", "M0030=80 CC=08", 3},
    {"STAA ind,X Z, V cleared", "A7 00", "A=00 CC=02", "M0100=00 CC=04", 4},
    {"STAA ind,Y", "18 A7 01", "A=5A", "M0201=5A", 5},
    {"STAA ext", "B7 12 34", "A=01", "M1234=01", 4},
    {"STAB dir", "D7 30", "B=7F", "M0030=7F", 3},
    {"STAB ind,X", "E7 01", "B=FF", "M0101=FF CC=08", 4},
    {"STAB ind,Y", "18 E7 01", "B=01", "M0201=01", 5},
    {"STAB ext", "F7 12 34", "B=01", "M1234=01", 4},
    {"STD dir", "DD 30", "A=12 B=34", "M0030=12 M0031=34", 4},
    {"STD ind,X", "ED 00", "A=00 B=00", "M0100=00 M0101=00 CC=04", 5},
    {"STD ind,Y", "18 ED 00", "A=80 B=00", "M0200=80 M0201=00 CC=08", 6},
    {"STD ext", "FD 12 34", "A=12 B=34", "M1234=12 M1235=34", 5},
    {"STX dir", "DF 40", "", "M0040=01 M0041=00", 4},
    {"STX ind,X", "EF 02", "", "M0102=01 M0103=00", 5},
    {"STX ind,Y (page 4)", "CD EF 00", "X=BEEF", "M0200=BE M0201=EF CC=08", 6},
    {"STX ext", "FF 12 34", "X=0000", "M1234=00 M1235=00 CC=04", 5},
    {"STY dir", "18 DF 40", "Y=1234", "M0040=12 M0041=34", 5},
    {"STY ind,X (page 3)", "1A EF 00", "Y=0000", "M0100=00 M0101=00 CC=04", 6},
    {"STY ind,Y", "18 EF 02", "", "M0202=02 M0203=00", 6},
    {"STY ext", "18 FF 12 34", "Y=8000", "M1234=80 M1235=00 CC=08", 6},
    {"STS dir", "9F 40", "", "M0040=01 M0041=F0", 4},
    {"STS ind,X", "AF 00", "", "M0100=01 M0101=F0", 5},
    {"STS ind,Y", "18 AF 00", "", "M0200=01 M0201=F0", 6},
    {"STS ext", "BF 12 34", "", "M1234=01 M1235=F0", 5},
};

const CpuCase kArithmetic8[] = {
    {"ADDA overflow, half carry", "8B 01", "A=7F", "A=80 CC=2A", 2},
    {"ADDA carry out", "8B 01", "A=FF", "A=00 CC=25", 2},
    {"ADDA no half carry", "8B 10", "A=10", "A=20", 2},
    {"ADDA neg + neg overflow", "8B 80", "A=80", "A=00 CC=07", 2},
    {"ADDA dir", "9B 12", "A=01 M0012=02", "A=03", 3},
    {"ADDA ind,X", "AB 00", "A=01 M0100=02", "A=03", 4},
    {"ADDA ind,Y", "18 AB 00", "A=01 M0200=02", "A=03", 5},
    {"ADDA ext", "BB 12 34", "A=01 M1234=02", "A=03", 4},
    {"ADCA carry in", "89 00", "A=FF CC=01", "A=00 CC=25", 2},
    {"ADCA ind,Y", "18 A9 00", "A=01 CC=01 M0200=01", "A=03 CC=00", 5},
    {"ADDB dir overflow", "DB 12", "B=80 M0012=80", "B=00 CC=07", 3},
    {"ADCB ext", "F9 12 34", "B=0F CC=01 M1234=00", "B=10 CC=20", 4},
    {"ABA half carry", "1B", "A=08 B=08", "A=10 CC=20", 2},
    {"ABA overflow", "1B", "A=40 B=40", "A=80 CC=0A", 2},
    {"SUBA overflow", "80 01", "A=80", "A=7F CC=02", 2},
    {"SUBA borrow", "80 01", "A=00", "A=FF CC=09", 2},
    {"SUBA keeps H", "80 01", "A=10 CC=20", "A=0F CC=20", 2},
    {"SUBA ind,Y", "18 A0 00", "A=05 M0200=05", "A=00 CC=04", 5},
    {"SBCA borrow in", "82 00", "A=00 CC=01", "A=FF CC=09", 2},
    {"SBCB dir", "D2 12", "B=10 CC=01 M0012=0F", "B=00 CC=04", 3},
    {"SUBB ext", "F0 12 34", "B=7F M1234=FF", "B=80 CC=0B", 4},
    {"CMPA equal", "81 42", "A=42", "CC=04", 2},
    {"CMPA ext", "B1 12 34", "A=01 M1234=02", "CC=09", 4},
    {"CMPB ind,Y", "18 E1 00", "B=10 M0200=20", "CC=09", 5},
    {"SBA", "10", "A=00 B=01", "A=FF CC=09", 2},
    {"CBA overflow", "11", "A=7F B=FF", "CC=0B", 2},
    {"NEGA $80", "40", "A=80", "A=80 CC=0B", 2},
    {"NEGA 0", "40", "A=00 CC=0B", "A=00 CC=04", 2},
    {"NEGB 1", "50", "B=01", "B=FF CC=09", 2},
    {"NEG ind,X", "60 00", "M0100=7F", "M0100=81 CC=09", 6},
    {"NEG ind,Y", "18 60 00", "M0200=00", "CC=04", 7},
    {"NEG ext", "70 12 34", "M1234=01", "M1234=FF CC=09", 6},
    {"COMA", "43", "A=0F CC=02", "A=F0 CC=09", 2},
    {"COMB", "53", "B=FF", "B=00 CC=05", 2},
    {"COM ind,X", "63 00", "M0100=FF", "M0100=00 CC=05", 6},
    {"COM ind,Y", "18 63 00", "M0200=00", "M0200=FF CC=09", 7},
    {"COM ext", "73 12 34", "M1234=55", "M1234=AA CC=09", 6},
    {"INCA $7F keeps C", "4C", "A=7F CC=01", "A=80 CC=0B", 2},
    {"INCB $FF", "5C", "B=FF", "B=00 CC=04", 2},
    {"INC ind,X", "6C 00", "M0100=01", "M0100=02", 6},
    {"INC ind,Y", "18 6C 00", "M0200=7F", "M0200=80 CC=0A", 7},
    {"INC ext keeps C", "7C 12 34", "M1234=FF CC=01", "M1234=00 CC=05", 6},
    {"DECA $80", "4A", "A=80", "A=7F CC=02", 2},
    {"DECB 0", "5A", "B=00 CC=01", "B=FF CC=09", 2},
    {"DEC ind,X", "6A 00", "M0100=02", "M0100=01", 6},
    {"DEC ind,Y", "18 6A 00", "M0200=01", "M0200=00 CC=04", 7},
    {"DEC ext", "7A 12 34", "M1234=80", "M1234=7F CC=02", 6},
    {"TSTA", "4D", "A=80 CC=03", "CC=08", 2},
    {"TSTB", "5D", "B=00 CC=09", "CC=04", 2},
    {"TST ind,X", "6D 00", "M0100=01 CC=0F", "CC=00", 6},
    {"TST ind,Y", "18 6D 00", "M0200=FF", "CC=08", 7},
    {"TST ext", "7D 12 34", "M1234=00 CC=0B", "CC=04", 6},
    {"CLRA", "4F", "A=55 CC=0F", "A=00 CC=04", 2},
    {"CLRB", "5F", "B=55 CC=F0", "B=00 CC=F4", 2},
    {"CLR ind,X", "6F 00", "M0100=55", "M0100=00 CC=04", 6},
    {"CLR ind,Y", "18 6F 00", "M0200=55 CC=09", "M0200=00 CC=04", 7},
    {"CLR ext", "7F 12 34", "M1234=55", "M1234=00 CC=04", 6},
};

const CpuCase kLogic[] = {
    {"ANDA imm", "84 0F", "A=F3 CC=03", "A=03 CC=01", 2},
    {"ANDA ind,Y", "18 A4 00", "A=F0 M0200=0F", "A=00 CC=04", 5},
    {"ANDB ext", "F4 12 34", "B=FF M1234=80", "B=80 CC=08", 4},
    {"ORAA imm", "8A 80", "A=01", "A=81 CC=08", 2},
    {"ORAB dir", "DA 12", "B=00 M0012=00 CC=02", "B=00 CC=04", 3},
    {"ORAA ind,Y", "18 AA 00", "A=01 M0200=02", "A=03", 5},
    {"EORA dir", "98 12", "A=FF M0012=FF", "A=00 CC=04", 3},
    {"EORB ind,X", "E8 00", "B=0F M0100=FF", "B=F0 CC=08", 4},
    {"EORB ind,Y", "18 E8 00", "B=0F M0200=0F", "B=00 CC=04", 5},
    {"BITA imm", "85 80", "A=80", "CC=08", 2},
    {"BITA ind,Y", "18 A5 00", "A=01 M0200=01 CC=02", "CC=00", 5},
    {"BITB ind,X", "E5 00", "B=01 M0100=02", "CC=04", 4},
    {"BITB ext", "F5 12 34", "B=FF M1234=01", "CC=00", 4},
};

const CpuCase kArithmetic16[] = {
    {"ADDD imm overflow", "C3 00 01", "A=7F B=FF", "A=80 B=00 CC=0A", 4},
    {"ADDD imm carry", "C3 00 01", "A=FF B=FF", "A=00 B=00 CC=05", 4},
    {"ADDD dir", "D3 12", "B=01 M0012=00 M0013=01", "B=02", 5},
    {"ADDD ind,X", "E3 00", "B=01 M0100=01 M0101=00", "A=01 B=01", 6},
    {"ADDD ind,Y", "18 E3 00", "B=01 M0200=00 M0201=01", "B=02", 7},
    {"ADDD ext", "F3 12 34", "A=80 M1234=80", "A=00 CC=07", 6},
    {"SUBD imm overflow", "83 00 01", "A=80 B=00", "A=7F B=FF CC=02", 4},
    {"SUBD dir", "93 12", "B=05 M0012=00 M0013=05", "B=00 CC=04", 5},
    {"SUBD ind,X", "A3 00", "A=01 M0100=00 M0101=01", "A=00 B=FF", 6},
    {"SUBD ind,Y", "18 A3 00", "B=01 M0200=00 M0201=01", "B=00 CC=04", 7},
    {"SUBD ext borrow", "B3 12 34", "M1234=00 M1235=01", "A=FF B=FF CC=09", 6},
    {"CPD imm", "1A 83 12 34", "A=12 B=34", "CC=04", 5},
    {"CPD dir", "1A 93 12", "B=01 M0012=00 M0013=02", "CC=09", 6},
    {"CPD ind,X", "1A A3 00", "A=80 M0100=00 M0101=01", "CC=02", 7},
    {"CPD ind,Y (page 4)", "CD A3 00", "CC=0B", "CC=04", 7},
    {"CPD ext", "1A B3 12 34", "B=02 M1234=00 M1235=01", "CC=00", 7},
    {"CPX imm", "8C 01 00", "", "CC=04", 4},
    {"CPX dir", "9C 12", "X=0000 M0012=00 M0013=01", "CC=09", 5},
    {"CPX ind,X", "AC 00", "M0100=01 M0101=00", "CC=04", 6},
    {"CPX ind,Y (page 4)", "CD AC 00", "M0200=01 M0201=00", "CC=04", 7},
    {"CPX ext", "BC 12 34", "X=8000 M1234=00 M1235=01", "CC=02", 6},
    {"CPY imm", "18 8C 02 00", "", "CC=04", 5},
    {"CPY dir", "18 9C 12", "Y=0001 M0012=00 M0013=02", "CC=09", 6},
    {"CPY ind,X (page 3)", "1A AC 00", "M0100=02 M0101=01", "CC=09", 7},
    {"CPY ind,Y", "18 AC 00", "M0200=02 M0201=00", "CC=04", 7},
    {"CPY ext", "18 BC 12 34", "M1234=01 M1235=00", "CC=00", 7},
};

const CpuCase kShifts[] = {
    {"ASLA carry out", "48", "A=80", "A=00 CC=07", 2},
    {"ASLA into sign", "48", "A=40", "A=80 CC=0A", 2},
    {"ASLB", "58", "B=01 CC=0F", "B=02 CC=00", 2},
    {"ASRA keeps sign", "47", "A=81", "A=C0 CC=09", 2},
    {"ASRB", "57", "B=02", "B=01", 2},
    {"LSRA", "44", "A=01", "A=00 CC=07", 2},
    {"LSRB", "54", "B=80 CC=08", "B=40 CC=00", 2},
    {"ROLA", "49", "A=80 CC=01", "A=01 CC=03", 2},
    {"ROLB", "59", "B=40", "B=80 CC=0A", 2},
    {"RORA", "46", "A=01 CC=01", "A=80 CC=09", 2},
    {"RORB", "56", "B=02", "B=01", 2},
    {"ASL ind,X", "68 00", "M0100=C0", "M0100=80 CC=09", 6},
    {"ASL ind,Y", "18 68 00", "M0200=01", "M0200=02", 7},
    {"ASL ext", "78 12 34", "M1234=80", "M1234=00 CC=07", 6},
    {"ASR ind,X", "67 00", "M0100=01", "M0100=00 CC=07", 6},
    {"ASR ind,Y", "18 67 00", "M0200=80", "M0200=C0 CC=0A", 7},
    {"ASR ext", "77 12 34", "M1234=FF", "M1234=FF CC=09", 6},
    {"LSR ind,X", "64 00", "M0100=03", "M0100=01 CC=03", 6},
    {"LSR ind,Y", "18 64 00", "M0200=80", "M0200=40", 7},
    {"LSR ext", "74 12 34", "M1234=02", "M1234=01", 6},
    {"ROL ind,X", "69 00", "M0100=FF", "M0100=FE CC=09", 6},
    {"ROL ind,Y", "18 69 00", "M0200=00 CC=01", "M0200=01 CC=00", 7},
    {"ROL ext", "79 12 34", "M1234=00", "CC=04", 6},
    {"ROR ind,X", "66 00", "M0100=01", "M0100=00 CC=07", 6},
    {"ROR ind,Y", "18 66 00", "M0200=FE CC=01", "M0200=FF CC=0A", 7},
    {"ROR ext", "76 12 34", "M1234=00 CC=01", "M1234=80 CC=0A", 6},
    {"LSRD carry out", "04", "B=01", "B=00 CC=07", 3},
    {"LSRD", "04", "A=80", "A=40 CC=00", 3},
    {"LSRD across bytes", "04", "A=01 B=00 CC=08", "A=00 B=80 CC=00", 3},
    {"ASLD carry out", "05", "A=80", "A=00 CC=07", 3},
    {"ASLD into sign", "05", "A=40 B=81", "A=81 B=02 CC=0A", 3},
};

const CpuCase kMultiplyDivide[] = {
    {"DAA low digit", "19", "A=0A", "A=10", 2},
    {"DAA both digits", "19", "A=9A", "A=00 CC=05", 2},
    {"DAA half carry", "19", "A=10 CC=20", "A=16 CC=20", 2},
    {"DAA high digit", "19", "A=A0", "A=00 CC=05", 2},
    {"DAA carry in", "19", "A=20 CC=01", "A=80 CC=0B", 2},
    {"DAA no correction", "19", "A=45 CC=08", "A=45 CC=00", 2},
    {"DAA 9 and > 9", "19", "A=9F", "A=05 CC=01", 2},
    {"MUL", "3D", "A=FF B=FF CC=0E", "A=FE B=01 CC=0E", 10},
    {"MUL rounding bit", "3D", "A=0C B=0C", "A=00 B=90 CC=01", 10},
    {"IDIV", "02", "B=07 X=0002 CC=08", "B=01 X=0003 CC=08", 41},
    {"IDIV zero quotient", "02", "B=01 X=0002", "X=0000 CC=04", 41},
    {"IDIV by zero", "02", "A=12 B=34 X=0000 CC=0F", "X=FFFF CC=09", 41},
    {"FDIV", "03", "B=01 X=0002", "B=00 X=8000", 41},
    {"FDIV remainder", "03", "B=01 X=0003", "B=01 X=5555", 41},
    {"FDIV zero quotient", "03", "X=0005", "X=0000 CC=04", 41},
    {"FDIV overflow", "03", "B=02 X=0002", "X=FFFF CC=02", 41},
    {"FDIV by zero", "03", "X=0000 CC=04", "X=FFFF CC=03", 41},
};

const CpuCase kTransfers[] = {
    {"TAB", "16", "A=80 CC=02", "B=80 CC=08", 2},
    {"TBA", "17", "A=55", "A=00 CC=04", 2},
    {"TAP", "06", "A=FF CC=C0", "CC=FF", 2},
    {"TAP cannot set X", "06", "A=FF", "CC=BF", 2},
    {"TAP clears X", "06", "A=00 CC=40", "CC=00", 2},
    {"TPA", "07", "CC=D5", "A=D5", 2},
    {"TSX", "30", "", "X=01F1", 3},
    {"TXS", "35", "X=0200", "SP=01FF", 3},
    {"TSY", "18 30", "", "Y=01F1", 4},
    {"TYS", "18 35", "Y=0300", "SP=02FF", 4},
    {"XGDX", "8F", "A=12 B=34 X=5678", "A=56 B=78 X=1234", 3},
    {"XGDY", "18 8F", "A=12 B=34 Y=5678", "A=56 B=78 Y=1234", 4},
    {"ABX wraps", "3A", "B=FF X=FF01 CC=0F", "X=0000", 3},
    {"ABY", "18 3A", "B=10", "Y=0210", 4},
    {"INX to zero", "08", "X=FFFF CC=08", "X=0000 CC=0C", 3},
    {"DEX", "09", "X=0002 CC=04", "X=0001 CC=00", 3},
    {"INY", "18 08", "Y=0001", "Y=0002", 4},
    {"DEY to zero", "18 09", "Y=0001", "Y=0000 CC=04", 4},
    {"INS", "31", "", "SP=01F1", 3},
    {"DES", "34", "", "SP=01EF", 3},
    {"CLC", "0C", "CC=0F", "CC=0E", 2},
    {"SEC", "0D", "", "CC=01", 2},
    {"CLV", "0A", "CC=02", "CC=00", 2},
    {"SEV", "0B", "", "CC=02", 2},
    {"CLI", "0E", "CC=10", "CC=00", 2},
    {"SEI", "0F", "", "CC=10", 2},
    {"NOP", "01", "CC=2F", "", 2},
    {"STOP with S set is a NOP", "CF", "CC=80", "", 2},
};

const CpuCase kStack[] = {
    {"PSHA", "36", "A=AB", "M01F0=AB SP=01EF", 3},
    {"PSHB", "37", "B=CD", "M01F0=CD SP=01EF", 3},
    {"PULA", "32", "SP=01EF M01F0=CD CC=04", "A=CD SP=01F0", 4},
    {"PULB", "33", "SP=01EF M01F0=01", "B=01 SP=01F0", 4},
    {"PSHX", "3C", "X=1234", "M01F0=34 M01EF=12 SP=01EE", 4},
    {"PULX", "38", "SP=01EE M01EF=12 M01F0=34", "X=1234 SP=01F0", 5},
    {"PSHY", "18 3C", "Y=ABCD", "M01F0=CD M01EF=AB SP=01EE", 5},
    {"PULY", "18 38", "SP=01EE M01EF=AB M01F0=CD", "Y=ABCD SP=01F0", 6},
};

const CpuCase kControl[] = {
    {"BRA", "20 10", "", "PC=C012", 3},
    {"BRA to itself", "20 FE", "", "PC=C000", 3},
    {"BRN", "21 10", "", "", 3},
    {"BSR", "8D 10", "", "PC=C012 SP=01EE M01F0=02 M01EF=C0", 6},
    {"BSR backwards", "8D 80", "", "PC=BF82 SP=01EE M01F0=02 M01EF=C0", 6},
    {"JSR dir", "9D 40", "", "PC=0040 SP=01EE M01F0=02 M01EF=C0", 5},
    {"JSR ind,X", "AD 10", "", "PC=0110 SP=01EE M01F0=02 M01EF=C0", 6},
    {"JSR ind,Y", "18 AD 10", "", "PC=0210 SP=01EE M01F0=03 M01EF=C0", 7},
    {"JSR ext", "BD 12 34", "", "PC=1234 SP=01EE M01F0=03 M01EF=C0", 6},
    {"JMP ind,X", "6E 05", "", "PC=0105", 3},
    {"JMP ind,Y", "18 6E 05", "", "PC=0205", 4},
    {"JMP ext", "7E 12 34", "", "PC=1234", 3},
    {"RTS", "39", "SP=01EE M01EF=12 M01F0=34", "PC=1234 SP=01F0", 5},
    {"RTI", "3B",
     "CC=D0 SP=01E7 M01E8=C4 M01E9=01 M01EA=02 M01EB=03 M01EC=04 M01ED=05 "
     "M01EE=06 M01EF=12 M01F0=34",
     "CC=C4 B=01 A=02 X=0304 Y=0506 PC=1234 SP=01F0", 12},
    {"RTI clears X", "3B", "CC=D0 SP=01E7 M01E8=04 M01EF=12 M01F0=34",
     "CC=04 A=00 B=00 X=0000 Y=0000 PC=1234 SP=01F0", 12},
    {"RTI cannot set X", "3B", "CC=10 SP=01E7 M01E8=C4 M01EF=12 M01F0=34",
     "CC=84 A=00 B=00 X=0000 Y=0000 PC=1234 SP=01F0", 12},
    {"SWI", "3F", "A=11 B=22 X=3344 Y=5566 CC=C0 MFFF6=20 MFFF7=00",
     "PC=2000 SP=01E7 CC=D0 M01F0=01 M01EF=C0 M01EE=66 M01ED=55 M01EC=44 "
     "M01EB=33 M01EA=11 M01E9=22 M01E8=C0",
     14},
};

const CpuCase kBitInstructions[] = {
    {"BSET dir", "14 12 81", "M0012=01 CC=03", "M0012=81 CC=09", 6},
    {"BCLR dir", "15 12 01", "M0012=01", "M0012=00 CC=04", 6},
    {"BSET ind,X", "1C 05 F0", "M0105=0F", "M0105=FF CC=08", 7},
    {"BCLR ind,X", "1D 05 F0", "M0105=FF", "M0105=0F", 7},
    {"BSET ind,Y", "18 1C 00 01", "", "M0200=01", 8},
    {"BCLR ind,Y", "18 1D 05 0F", "M0205=0F", "M0205=00 CC=04", 8},
    {"BRSET dir taken", "12 12 81 10", "M0012=83", "PC=C014", 6},
    {"BRSET dir not taken", "12 12 81 10", "M0012=80", "", 6},
    {"BRSET mask 0 taken", "12 12 00 10", "", "PC=C014", 6},
    {"BRCLR dir taken", "13 12 81 10", "M0012=7E", "PC=C014", 6},
    {"BRCLR dir not taken", "13 12 81 10", "M0012=01", "", 6},
    {"BRSET ind,X taken back", "1E 05 01 F0", "M0105=01", "PC=BFF4", 7},
    {"BRCLR ind,X not taken", "1F 05 01 F0", "M0105=01", "", 7},
    {"BRSET ind,Y taken", "18 1E 05 01 10", "M0205=FF", "PC=C015", 8},
    {"BRSET ind,Y not taken", "18 1E 05 03 10", "M0205=01", "", 8},
    {"BRCLR ind,Y taken", "18 1F 05 FF 02", "", "PC=C007", 8},
};

const CpuCase kTraps[] = {
    {"illegal $41", "41", "CC=C0 MFFF8=30 MFFF9=00",
     "PC=3000 SP=01E7 CC=D0 M01F0=00 M01EF=C0 M01E8=C0 M01EA=00 M01E9=00 "
     "M01EE=00 M01ED=02 M01EC=00 M01EB=01",
     14},
    {"TEST in normal modes", "00", "MFFF8=30 MFFF9=00",
     "PC=3000 SP=01E7 CC=10 M01F0=00 M01EF=C0 M01ED=02 M01EB=01", 14},
    {"trap byte $87", "87", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 "
     "M01ED=02 M01EB=01",
     14},
    {"trap byte $C7", "C7", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 "
     "M01ED=02 M01EB=01",
     14},
    {"trap byte $4B", "4B", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 "
     "M01ED=02 M01EB=01",
     14},
    {"trap byte $4E", "4E", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 "
     "M01ED=02 M01EB=01",
     14},
    {"undefined on page 2", "18 86", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 "
     "M01EF=C0 M01ED=02 M01EB=01",
     15},
    {"undefined on page 2, illegal on page 1 too", "18 41", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 M01ED=02 M01EB=01", 15},
    {"prebyte after prebyte", "18 18", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 M01EF=C0 M01ED=02 M01EB=01", 15},
    {"undefined on page 3", "1A 01", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 "
     "M01EF=C0 M01ED=02 M01EB=01",
     15},
    {"undefined on page 4", "CD 01", "MFFF8=30",
     "PC=3000 SP=01E7 CC=10 "
     "M01EF=C0 M01ED=02 M01EB=01",
     15},
};

TEST(CpuInstructions, Loads) { RUN_CASES(kLoads); }
TEST(CpuInstructions, Stores) { RUN_CASES(kStores); }
TEST(CpuInstructions, Arithmetic8) { RUN_CASES(kArithmetic8); }
TEST(CpuInstructions, Logic) { RUN_CASES(kLogic); }
TEST(CpuInstructions, Arithmetic16) { RUN_CASES(kArithmetic16); }
TEST(CpuInstructions, ShiftsAndRotates) { RUN_CASES(kShifts); }
TEST(CpuInstructions, DecimalMultiplyDivide) { RUN_CASES(kMultiplyDivide); }
TEST(CpuInstructions, TransfersAndFlags) { RUN_CASES(kTransfers); }
TEST(CpuInstructions, Stack) { RUN_CASES(kStack); }
TEST(CpuInstructions, JumpsCallsReturns) { RUN_CASES(kControl); }
TEST(CpuInstructions, BitSetClearAndBranch) { RUN_CASES(kBitInstructions); }
TEST(CpuInstructions, IllegalOpcodeTrap) { RUN_CASES(kTraps); }

// The sixteen conditional branches over flag combinations where each is
// taken and where it is not.
TEST(CpuInstructions, BranchConditions) {
  struct Condition {
    uint8_t opcode;
    const char* taken;  // CC values, hex
    const char* notTaken;
  };
  const Condition conditions[] = {
      {0x22, "00 02 08", "01 04 05"},  // BHI
      {0x23, "01 04 05", "00 02 08"},  // BLS
      {0x24, "00 0E", "01 0F"},        // BCC
      {0x25, "01 0F", "00 0E"},        // BCS
      {0x26, "00 0B", "04 0F"},        // BNE
      {0x27, "04 0F", "00 0B"},        // BEQ
      {0x28, "00 0D", "02 0F"},        // BVC
      {0x29, "02 0F", "00 0D"},        // BVS
      {0x2A, "00 07", "08 0F"},        // BPL
      {0x2B, "08 0F", "00 07"},        // BMI
      {0x2C, "00 0A 05", "08 02"},     // BGE
      {0x2D, "08 02", "00 0A 05"},     // BLT
      {0x2E, "00 0A", "04 08 02 0E"},  // BGT
      {0x2F, "04 08 02 0E", "00 0A"},  // BLE
  };
  for (const Condition& c : conditions)
    for (int taken = 0; taken < 2; ++taken) {
      std::string ccs = taken ? c.taken : c.notTaken;
      for (size_t i = 0; i < ccs.size(); i += 3) {
        std::string cc = ccs.substr(i, 2);
        char code[16], given[16], want[24], name[32];
        snprintf(code, sizeof code, "%02X 08", c.opcode);
        snprintf(given, sizeof given, "CC=%s", cc.c_str());
        snprintf(want, sizeof want, "%s", taken ? "PC=C00A" : "");
        snprintf(name, sizeof name, "branch %02X CC=%s", c.opcode, cc.c_str());
        runCpuCase({name, code, given, want, 3});
      }
    }
}

}  // namespace

namespace {

// Execution and table agree: every opcode that does not change the flow
// of control ends with PC past the number of bytes the table gives and
// takes the table's cycles.
TEST(CpuInstructions, EveryOpcodeFetchesItsTableLength) {
  const uint8_t prebytes[4] = {0, 0x18, 0x1A, 0xCD};
  const std::string flow[] = {"JMP", "JSR", "BSR",  "RTS",   "RTI",
                              "SWI", "WAI", "STOP", "BRSET", "BRCLR"};
  int checked = 0;
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) {
      const OpcodeInfo& info = kOpcodeTable[page][op];
      if (info.mode == AddressMode::Illegal ||
          info.mode == AddressMode::Prebyte ||
          info.mode == AddressMode::Relative ||
          std::find(std::begin(flow), std::end(flow), info.mnemonic) !=
              std::end(flow))
        continue;
      SCOPED_TRACE(std::string(info.mnemonic) + " page " +
                   std::to_string(page + 1) + " op " + std::to_string(op));
      RamCpu r;
      r.cpu.x = 0x0100;
      r.cpu.y = 0x0200;
      r.cpu.sp = 0x01F0;
      r.cpu.pc = kCaseOrigin;
      uint16_t at = kCaseOrigin;
      if (page) r.ram[at++] = prebytes[page];
      r.ram[at] = uint8_t(op);
      EXPECT_EQ(stepCpu(r.cpu), info.cycles);
      EXPECT_EQ(r.cpu.pc, kCaseOrigin + info.length);
      ++checked;
    }
  EXPECT_GT(checked, 250);
}

}  // namespace
