// The instruction table against the GNU binutils for the 68HC11: every
// legal entry, written as assembler source from its mnemonic and mode,
// must assemble to its own opcode bytes and length; every byte sequence
// the table calls illegal must be one that m68hc11-objdump does not
// decode either.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cpu_fixture.h"
#include "isa/opcode_table.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace {

std::string lower(const char* s) {
  std::string r;
  for (; *s; ++s) r += char(tolower(static_cast<unsigned char>(*s)));
  return r;
}

// The operand of an instruction in the mode, in GNU as syntax; `self` is
// the label of the line, the target of branches.
std::string operandFor(AddressMode mode, const std::string& self) {
  switch (mode) {
    case AddressMode::Immediate8:
      return "#0x12";
    case AddressMode::Immediate16:
      return "#0x1234";
    case AddressMode::Direct:
      return "*0x12";
    case AddressMode::Extended:
      return "0x1234";
    case AddressMode::IndexedX:
      return "0x12,x";
    case AddressMode::IndexedY:
      return "0x12,y";
    case AddressMode::Relative:
      return self;
    case AddressMode::BitDirect:
      return "*0x12 #0x34";
    case AddressMode::BitIndexedX:
      return "0x12,x #0x34";
    case AddressMode::BitIndexedY:
      return "0x12,y #0x34";
    case AddressMode::BranchBitDirect:
      return "*0x12 #0x34 " + self;
    case AddressMode::BranchBitIndexedX:
      return "0x12,x #0x34 " + self;
    case AddressMode::BranchBitIndexedY:
      return "0x12,y #0x34 " + self;
    default:
      return "";
  }
}

struct Legal {
  int page;
  int opcode;
};

TEST(CpuTable, EveryLegalEntryAssemblesToItsBytesAndLength) {
  std::string source;
  std::vector<Legal> legal;
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) {
      const OpcodeInfo& info = kOpcodeTable[page][op];
      if (info.mode == AddressMode::Illegal ||
          info.mode == AddressMode::Prebyte)
        continue;
      std::string label = "L" + std::to_string(legal.size());
      source += label + ": " + lower(info.mnemonic) + " " +
                operandFor(info.mode, label) + "\n";
      legal.push_back({page, op});
    }
  // Lines assembled one after the other: their offsets follow from the
  // table's lengths.
  std::vector<uint8_t> image = assemble(source, 0x8000);
  ASSERT_FALSE(image.empty());
  size_t at = 0;
  for (const Legal& l : legal) {
    const OpcodeInfo& info = kOpcodeTable[l.page][l.opcode];
    SCOPED_TRACE(std::string(info.mnemonic) + " page " +
                 std::to_string(l.page + 1) + " opcode " +
                 std::to_string(l.opcode));
    ASSERT_LT(at + info.length, image.size() + 1);
    size_t p = at;
    if (l.page != 0) {
      EXPECT_EQ(image[p++], kPagePrebyte[l.page]);
    }
    EXPECT_EQ(image[p], l.opcode);
    at += info.length;
  }
  EXPECT_EQ(at, image.size()) << "lengths in the table differ";
}

TEST(CpuTable, IllegalSequencesAreUnknownToObjdump) {
  // Every illegal sequence, each followed by NOPs so that objdump starts
  // afresh at the next one.
  std::vector<uint8_t> bytes;
  std::vector<std::string> names;
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) {
      if (kOpcodeTable[page][op].mode != AddressMode::Illegal) continue;
      if (page == 0 && op == 0x00) continue;  // TEST: objdump knows it
      if (page != 0) bytes.push_back(kPagePrebyte[page]);
      bytes.push_back(uint8_t(op));
      for (int i = 0; i < 4; ++i) bytes.push_back(0x01);
      names.push_back(std::to_string(page + 1) + "/" + std::to_string(op));
    }
  ScratchDir dir("wb_cpu_table_");
  std::string path =
      dir.write("illegal.bin", std::string(bytes.begin(), bytes.end()));
  std::string cmd =
      std::string("m68hc11-objdump -D -b binary -m m68hc11 ") + path + " 2>&1";
  std::string out = runCommandLine(cmd).out;
  // Each illegal sequence shows as one .byte line; no other line but the
  // NOPs.
  int byteLines = 0, others = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(":\t") == std::string::npos) continue;
    if (line.find(".byte") != std::string::npos)
      ++byteLines;
    else if (line.find("\tnop") == std::string::npos)
      ++others;
  }
  EXPECT_EQ(byteLines, int(names.size()));
  EXPECT_EQ(others, 0) << out.substr(0, 2000);
}

TEST(CpuTable, PackedColumnsAgreeAndPrebytesArePages) {
  for (int page = 0; page < 4; ++page)
    for (int op = 0; op < 256; ++op) {
      EXPECT_EQ(kOpcodeCycles[page][op], kOpcodeTable[page][op].cycles);
      EXPECT_EQ(kOpcodeLengths[page][op], kOpcodeTable[page][op].length);
    }
  EXPECT_EQ(pageOfPrebyte(0x18), kPage2);
  EXPECT_EQ(pageOfPrebyte(0x1A), kPage3);
  EXPECT_EQ(pageOfPrebyte(0xCD), kPage4);
  EXPECT_EQ(pageOfPrebyte(0x86), kPage1);
  EXPECT_EQ(kOpcodeTable[0][0x18].mode, AddressMode::Prebyte);
  // The trap bytes the firmware relies on stay illegal.
  for (uint8_t op : {0x87, 0xC7, 0x4B, 0x4E})
    EXPECT_EQ(kOpcodeTable[0][op].mode, AddressMode::Illegal) << int(op);
}

}  // namespace
