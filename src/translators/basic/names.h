// Names of the program: variables and arrays at fixed addresses in the
// internal RAM, jump labels, line numbers, DATA labels and DEF functions,
// the fixups that refer to them, and the DATA area while it is collected.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "image/code_image.h"
#include "translators/common/fixups.h"
#include "translators/common/name_table.h"

struct BasicCompiler;

// Kinds of names besides the variables (43 to 45, the token codes).
constexpr uint8_t kKindDataLabel = 21;
constexpr uint8_t kKindJumpLabel = 42;
constexpr uint8_t kKindDefFunction = 46;
constexpr uint8_t kKindLineNumber = 123;

// Board addresses the compiled program uses.
constexpr uint16_t kSavedStack = 0x0040;
constexpr uint16_t kDataPointer = 0x0042;
constexpr uint16_t kFirstVariable = 0x0044;
constexpr uint16_t kRamEnd = 0x0400;  // first address past the internal RAM

// A reference of the program to a label, checked before the fixups are
// resolved: a jump must reach code, a RESTORE a DATA label.
struct BasicLabelUse {
  size_t fixup = 0;  // index into the fixup list
  bool restore = false;
};

struct BasicNames {
  NameTable table;  // variables, labels and functions with their values
  ArrayList arrays;
  FixupList fixups;
  std::vector<BasicLabelUse> labelUses;
  uint16_t nextVariable = kFirstVariable;
  uint16_t stringLength = 20;
  // Capacity of each string variable's cell (the string length in force
  // when it was allocated).
  std::unordered_map<std::string, uint8_t> stringCapacity;
  CodeImage data;           // the DATA area while it is collected
  uint16_t dataOffset = 0;  // the DATA image's location counter
  CodePosition dataStart;   // operand that receives the DATA address
};

struct BasicVariable {
  uint16_t address = 0;
  const ArrayEntry* array = nullptr;
  uint8_t capacity = 0;  // string cells: characters they hold
};
// Finds or creates the variable named by the identifier text with the
// kind of the current token (43 to 45).
BasicVariable findOrCreateVariable(BasicCompiler& b, const std::string& name,
                                   uint8_t kind);
uint16_t allocateHidden(BasicCompiler& b, uint16_t size);
void labelReference(BasicCompiler& b);
void defineLineNumber(BasicCompiler& b);
// Enters the current token as the line's number if it is an integer.
void lineNumberAtToken(BasicCompiler& b);
void defineLabel(BasicCompiler& b);
void compileDim(BasicCompiler& b);
void compileStrLength(BasicCompiler& b);
void compileData(BasicCompiler& b);
// Collects the characters of a literal after its opening quote, up to
// 255 of them; checks the closing quote.
std::string literalText(BasicCompiler& b);
// Checks every label reference of the program before the fixups are
// resolved; false with the message set if one names no fitting label.
bool checkLabelUses(BasicCompiler& b, std::string& message);
