// The disassembler's fields and line format, and every opcode of the four
// pages against the GNU binutils disassembler for the 68HC11.
#include "monitor/disassembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/code_image.h"
#include "platform/screen.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace {

DisassemblyLine disassemble(std::vector<uint8_t> bytes, uint16_t address) {
  MemorySpan memory{bytes.data(), bytes.size(), address};
  return disassembleMemory(memory, address);
}

struct FieldCase {
  std::vector<uint8_t> bytes;
  uint16_t address;
  const char* mnemonic;
  const char* operand;
  int length;
  const char* characters;
};

TEST(Disassembler, FieldsOfTypicalInstructions) {
  const FieldCase cases[] = {
      {{0x18, 0x1E, 0x10, 0x40, 0xFC},
       0xA000,
       "BRSET",
       "$10,Y $40 $A001",
       5,
       "...@."},
      {{0x20, 0xFE}, 0xA000, "BRA", "$A000", 2, " ."},
      {{0x86, 0x41}, 0xA000, "LDAA", "#$41", 2, ".A"},
      {{0xCC, 0x12, 0x34}, 0xA000, "LDD", "#$1234", 3, "..4"},
      {{0xC3, 0x00, 0x01}, 0, "ADDD", "#$0001", 3, "..."},
      {{0xC6, 0x7F}, 0, "LDAB", "#$7F", 2, ".\x7F"},
      {{0x4B, 0x07}, 0, "=bkpt", "#$07", 2, "K."},
      {{0x87}, 0, "=tron", "", 1, "."},
      {{0xC7}, 0, "=troff", "", 1, "."},
      {{0x41, 0x42}, 0, "ILL-P1", "", 1, "A"},
      {{0x1A, 0x00}, 0, "ILL-P3", "", 2, ".."},
      {{0x18, 0x00}, 0, "ILL-P2", "", 2, ".."},
      {{0xCD, 0x00}, 0, "ILL-P4", "", 2, ".."},
      {{0x18, 0x61, 0x05}, 0, "ILL-P1", "", 2, ".a"},
      {{0x18, 0x6E, 0x05}, 0, "JMP", "$05,Y", 3, ".n."},
      {{0x1A, 0xEE, 0x05}, 0, "LDY", "$05,X", 3, "..."},
      {{0xCD, 0xEF, 0x05}, 0, "STX", "$05,Y", 3, "..."},
      {{0x18, 0xCE, 0x80, 0x00}, 0, "LDY", "#$8000", 4, "..\x80."},
      {{0x1A, 0x83, 0x12, 0x34}, 0, "CPD", "#$1234", 4, "...4"},
      {{0x14, 0x22, 0x01}, 0, "BSET", "$22 $01", 3, ".\"."},
      {{0x1D, 0x03, 0x80}, 0, "BCLR", "$03,X $80", 3, "..\x80"},
      {{0x13, 0x22, 0x01, 0x80},
       0x0010,
       "BRCLR",
       "$22 $01 $FF94",
       4,
       ".\"."
       "\x80"},
      {{0x8D, 0x7F}, 0xFFF0, "BSR", "$0071", 2, ".\x7F"},  // wraps past FFFF
      {{0x9D, 0x40}, 0, "JSR", "$40", 2, ".@"},
      {{0xBD, 0xE0, 0x00}, 0, "JSR", "$E000", 3, "..."},
      {{0x05}, 0, "ASLD", "", 1, "."},
      {{0xCF}, 0, "STOP", "", 1, "."},
      {{0x18, 0x8F}, 0, "XGDY", "", 2, ".."},
  };
  for (const FieldCase& c : cases) {
    DisassemblyLine line = disassemble(c.bytes, c.address);
    SCOPED_TRACE(c.mnemonic);
    EXPECT_EQ(line.mnemonic, c.mnemonic);
    EXPECT_EQ(line.operand, c.operand);
    EXPECT_EQ(line.length, c.length);
    EXPECT_EQ(line.bytes.size(), 3u * static_cast<size_t>(c.length));
    EXPECT_EQ(line.characters, c.characters);
  }
}

TEST(Disassembler, LineFormat) {
  EXPECT_EQ(formatDisassemblyLine(disassemble({0x86, 0x41}, 0xA000)),
            "A000: 86 41         LDAA    #$41                   .A   ");
  // Five bytes are longer than their column and push the rest right.
  EXPECT_EQ(formatDisassemblyLine(
                disassemble({0x18, 0x1E, 0x10, 0x40, 0xFC}, 0xA000)),
            "A000: 18 1E 10 40 FC   BRSET   $10,Y $40 $A001        ...@.");
  EXPECT_EQ(formatDisassemblyLine(disassemble({0x01}, 0x0100)),
            "0100: 01            NOP                            .    ");
}

TEST(Disassembler, ReadsOnlyTheInstructionsBytes) {
  // The source is the monitor's read byte: it must be called exactly once
  // per byte of the instruction, and never for an illegal opcode's rest.
  struct Counter {
    std::vector<uint8_t> bytes;
    size_t next = 0;
  };
  auto read = [](void* ctx) {
    Counter& c = *static_cast<Counter*>(ctx);
    return c.bytes[c.next++];
  };
  const std::pair<std::vector<uint8_t>, size_t> cases[] = {
      {{0x41, 0xFF, 0xFF}, 1},
      {{0x1A, 0x00, 0xFF}, 2},
      {{0x18, 0x1E, 0x10, 0x40, 0xFC, 0xFF}, 5},
      {{0xFE, 0x12, 0x34, 0xFF}, 3},
  };
  for (const auto& [bytes, length] : cases) {
    Counter c{bytes};
    disassembleInstruction(0x1000, ByteSource{read, &c});
    EXPECT_EQ(c.next, length);
  }
}

std::string readAll(FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

TEST(DisassembleFile, ListsTheCodeFileFromItsStartOverItsByteCount) {
  CodeImage img;
  newImage(img);
  img.start = 0xA000;
  uint16_t loc = img.start;
  for (uint8_t b : {0x86, 0x41, 0x01, 0xCC}) emitByte(b, img, loc);
  ScreenGrid screen;
  ScratchDir dir("wb_disasm_file_");
  std::string name = (dir.path / "disasm_file.DCD").string();
  ASSERT_TRUE(writeCodeFile(img, name, screen));
  FILE* out = std::tmpfile();
  ASSERT_EQ(disassembleFile(name, out), 0);
  // The last instruction runs past the byte count into the record's
  // filler, as it would on the board after loading the file.
  EXPECT_EQ(readAll(out),
            "A000: 86 41         LDAA    #$41                   .A   \n"
            "A002: 01            NOP                            .    \n"
            "A003: CC 00 00      LDD     #$0000                 ...  \n");
  std::fclose(out);
  out = std::tmpfile();
  EXPECT_EQ(disassembleFile(name + ".missing", out), 1);
  EXPECT_EQ(readAll(out), "");
  std::fclose(out);
}

// --- against m68hc11-objdump ---------------------------------------------

std::string runCommand(const std::string& command) {
  return runCommandLine(command).out;
}

bool haveObjdump() {
  return std::system("command -v m68hc11-objdump >/dev/null 2>&1") == 0;
}

struct ObjdumpLine {
  unsigned address = 0;
  int length = 0;
  std::string mnemonic;
  std::string operand;
};

// Parses "   a000:\t18 1e 10 40 \tbrset\t0x10,y, #0x40, 0x0x1", where an
// instruction of more than four bytes continues on a line of bytes only.
std::vector<ObjdumpLine> parseObjdump(const std::string& text) {
  std::vector<ObjdumpLine> lines;
  std::istringstream in(text);
  std::string s;
  bool started = false;
  while (std::getline(in, s)) {
    if (s.find("<.data>:") != std::string::npos) {
      started = true;
      continue;
    }
    size_t colon = s.find(":\t");
    if (!started || colon == std::string::npos) continue;
    std::vector<std::string> fields;
    std::stringstream f(s.substr(colon + 2));
    std::string field;
    while (std::getline(f, field, '\t')) fields.push_back(field);
    int bytes = 0;
    std::istringstream hex(fields[0]);
    for (std::string pair; hex >> pair;) ++bytes;
    if (fields.size() < 2) {
      lines.back().length += bytes;
      continue;
    }
    ObjdumpLine l;
    l.address = std::stoul(s.substr(0, colon), nullptr, 16);
    l.length = bytes;
    l.mnemonic = fields[1];
    if (fields.size() > 2) l.operand = fields[2];
    lines.push_back(l);
  }
  return lines;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(c));
  return s;
}

std::string number(const std::string& hex) {
  std::ostringstream o;
  o << std::hex << std::stoul(hex, nullptr, 16);
  return o.str();
}

bool isBitInstruction(const std::string& m) {
  return m == "BSET" || m == "BCLR" || m == "BRSET" || m == "BRCLR";
}

// Operands as kind:value tokens. Kinds: I immediate or bit mask, D direct,
// N indexed (with its register), W extended address or branch target.
std::string canonicalOurs(const DisassemblyLine& l) {
  std::string out;
  std::istringstream in(l.operand);
  std::string t;
  for (int i = 0; in >> t; ++i) {
    std::string kind;
    std::string rest;
    if (t.rfind("#$", 0) == 0) {
      kind = "I";
      rest = t.substr(2);
    } else {
      rest = t.substr(1);
      size_t comma = rest.find(',');
      if (comma != std::string::npos) {
        kind = "N";
        out += kind + ":" + number(rest.substr(0, comma)) +
               lower(rest.substr(comma)) + " ";
        continue;
      }
      if (rest.size() == 4)
        kind = "W";
      else
        kind = (isBitInstruction(l.mnemonic) && i == 1) ? "I" : "D";
    }
    out += kind + ":" + number(rest) + " ";
  }
  return out;
}

std::string canonicalObjdump(const std::string& operand) {
  std::string out;
  size_t pos = 0;
  while (pos < operand.size()) {
    size_t end = operand.find(", ", pos);
    std::string t = operand.substr(
        pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? operand.size() : end + 2;
    std::string kind = "W";
    if (t[0] == '#') {
      kind = "I";
      t = t.substr(1);
    } else if (t[0] == '*') {
      kind = "D";
      t = t.substr(1);
    }
    while (t.rfind("0x", 0) == 0) t = t.substr(2);
    size_t comma = t.find(',');
    if (comma != std::string::npos) {
      out += "N:" + number(t.substr(0, comma)) + t.substr(comma) + " ";
      continue;
    }
    out += kind + ":" + number(t) + " ";
  }
  return out;
}

// The direct (D) and extended or target (W) tokens of a canonical operand.
std::string addressTokens(const std::string& canonical) {
  std::istringstream in(canonical);
  std::string out;
  for (std::string t; in >> t;)
    if (t[0] == 'D' || t[0] == 'W') out += t + " ";
  return out;
}

// The addresses our line gives as data, as the same tokens; each must
// stand in the operand text where the line says.
std::string ourAddressTokens(const DisassemblyLine& l) {
  std::string out;
  for (int i = 0; i < l.addressCount; ++i) {
    const OperandAddress& a = l.addresses[i];
    std::string text = l.operand.substr(a.offset, a.length);
    EXPECT_EQ(text[0], '$') << l.operand;
    EXPECT_EQ(std::stoul(text.substr(1), nullptr, 16), a.value) << l.operand;
    out +=
        std::string(a.length == 3 ? "D:" : "W:") + number(text.substr(1)) + " ";
  }
  return out;
}

TEST(DisassemblerOracle, EveryOpcodeOfTheFourPagesAgreesWithObjdump) {
  if (!haveObjdump()) GTEST_SKIP() << "m68hc11-objdump not installed";
  const uint16_t base = 0xA000;
  // One instruction per opcode, each with as many bytes as our decoder
  // takes, one after the other: a length that differs from objdump's puts
  // the two out of step and shows at once.
  std::vector<uint8_t> stream;
  std::vector<DisassemblyLine> ours;
  const int prebytes[] = {-1, 0x18, 0x1A, 0xCD};
  for (int pre : prebytes) {
    for (int op = 0; op < 256; ++op) {
      if (pre < 0 && (op == 0x18 || op == 0x1A || op == 0xCD)) continue;
      // The debugger's pseudo-instructions are ours alone (tested above).
      if (pre < 0 && (op == 0x4B || op == 0x87 || op == 0xC7)) continue;
      std::vector<uint8_t> bytes;
      if (pre >= 0) bytes.push_back(static_cast<uint8_t>(pre));
      bytes.push_back(static_cast<uint8_t>(op));
      for (int k = 0; k < 3; ++k)
        bytes.push_back(static_cast<uint8_t>(op * 7 + k * 0x35 + 0x11));
      uint16_t at = static_cast<uint16_t>(base + stream.size());
      DisassemblyLine line = disassemble(bytes, at);
      stream.insert(stream.end(), bytes.begin(), bytes.begin() + line.length);
      ours.push_back(line);
    }
  }
  ScratchDir dir("wb_disasm_oracle_");
  std::string file = (dir.path / "disasm_oracle.bin").string();
  {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(stream.data()),
            static_cast<std::streamsize>(stream.size()));
  }
  std::vector<ObjdumpLine> theirs = parseObjdump(runCommand(
      "m68hc11-objdump -D -b binary -m m68hc11 --adjust-vma=0xA000 " + file));
  ASSERT_EQ(theirs.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    const DisassemblyLine& a = ours[i];
    const ObjdumpLine& b = theirs[i];
    SCOPED_TRACE(formatDisassemblyLine(a) + " | " + b.mnemonic + " " +
                 b.operand);
    ASSERT_EQ(b.address, a.address);
    ASSERT_EQ(b.length, a.length);
    if (a.mnemonic.rfind("ILL-P", 0) == 0) {
      EXPECT_EQ(b.mnemonic, ".byte");
      continue;
    }
    // objdump names the opcode 0x00 after its HC12 counterpart.
    std::string name = a.mnemonic == "TEST" ? "bgnd" : lower(a.mnemonic);
    EXPECT_EQ(b.mnemonic, name);
    EXPECT_EQ(canonicalObjdump(b.operand), canonicalOurs(a));
    // The operand's addresses as data: those objdump shows as addresses
    // (direct, extended, branch targets), never immediates or offsets.
    EXPECT_EQ(addressTokens(canonicalObjdump(b.operand)), ourAddressTokens(a));
  }
}

}  // namespace
