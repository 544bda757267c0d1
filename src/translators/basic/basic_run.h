// The state of one Basic compilation and the operations the parts of the
// compiler share: the scanner (scanner.cpp), the code emission
// (emitter.cpp), names, variables and DATA (variables.cpp), expressions
// (expressions.cpp), built-in and DEF functions (functions.cpp), the
// statements (statements.cpp, io_statements.cpp) and the driver
// (driver.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "image/code_image.h"
#include "translators/common/fixups.h"
#include "translators/common/name_table.h"
#include "translators/common/source_reader.h"

struct Printer;
struct Console;

// Token codes. Codes up to 55 start a statement, 56 is a line end.
namespace Tok {
enum : uint8_t {
  Listp = 0,
  Colon = 1,
  End = 2,
  Let = 3,
  Def = 4,
  Return = 6,
  Returni = 7,
  Print = 8,
  Gotoxy = 9,
  EepromProg = 10,
  EepromWProg = 11,
  Poke = 12,
  Wpoke = 13,
  Call = 14,
  Goto = 15,
  Gosub = 16,
  Rem = 17,
  Input = 18,
  Get = 19,
  Read = 20,
  Data = 21,
  Inc = 22,
  Dec = 23,
  Restore = 24,
  For = 25,
  Repeat = 26,
  If = 27,
  Ifl = 28,
  While = 29,
  On = 30,
  Stop = 31,
  Include = 32,
  Dim = 33,
  Assembler = 34,
  Tron = 35,
  Troff = 36,
  Delay = 37,
  SetClock = 38,
  ReadClock = 39,
  LcdInit = 40,
  CopReset = 41,
  IntName = 43,
  RealName = 44,
  StringName = 45,
  StrLength = 47,
  EndTask = 48,
  Sleep = 49,
  Wait = 50,
  Send = 51,
  InitInt = 52,
  InitTask = 53,
  ExitInt = 54,
  NoList = 55,
  LineEnd = 56,
  Sin = 57,
  Cos = 58,
  Tan = 59,
  Asn = 60,
  Acs = 61,
  Atn = 62,
  Exp = 63,
  Ln = 64,
  Sqrt = 65,
  Frac = 66,
  Trunc = 67,
  Sgn = 68,
  Val = 69,
  Abs = 70,
  Sqr = 71,
  Peek = 72,
  Len = 73,
  Asc = 74,
  Pos = 75,
  Addr = 76,
  KeyPress = 77,
  ReadTimer = 78,
  Awaited = 79,
  BitAnd = 80,
  BitOr = 81,
  BitEor = 82,
  BitNot = 83,
  Wpeek = 84,
  ChrS = 85,
  StrS = 86,
  LeftS = 87,
  RightS = 88,
  MidS = 89,
  Spc = 90,
  To = 91,
  Step = 92,
  Next = 93,
  Wend = 94,
  Until = 95,
  Then = 96,
  Else = 97,
  Endif = 98,
  Not = 99,
  And = 100,
  Or = 101,
  Plus = 103,
  Minus = 104,
  Times = 105,
  Slash = 106,
  Mod = 107,
  Div = 108,
  Equal = 109,
  NotEqual = 110,
  Less = 111,
  LessEq = 112,
  Greater = 113,
  GreaterEq = 114,
  Semicolon = 115,
  Comma = 116,
  LParen = 117,
  RParen = 118,
  Quote = 119,
  Backslash = 120,
  IntNumber = 121,
  RealNumber = 122,
  TextEnd = 124,
  Unknown = 125,
};
}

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
constexpr uint16_t kGapStart = 0xB600, kGapEnd = 0xB800;  // internal EEPROM

// A reference of the program to a label, checked before the fixups are
// resolved: a jump must reach code, a RESTORE a DATA label.
struct BasicLabelUse {
  size_t fixup = 0;  // index into the fixup list
  bool restore = false;
};

struct BasicRun {
  SourceReader r;
  // Scanner state.
  uint8_t token = Tok::TextEnd;
  double number = 0;  // value of the last number token
  std::string ident;  // the current identifier as stored (9 characters)
  NameTable keywords;

  uint16_t loc = 0xA000;  // board address of the next code byte
  CodeImage image;
  CodeImage data;           // the DATA area while it is collected
  uint16_t dataOffset = 0;  // the DATA image's location counter
  CodePosition dataStart;   // operand that receives the DATA address
  uint16_t nextVariable = kFirstVariable;
  uint16_t stringLength = 20;
  uint16_t runtime = 0x8000;  // base of the runtime entry table
  NameTable names;
  ArrayList arrays;
  FixupList fixups;
  std::vector<BasicLabelUse> labelUses;
  // Capacity of each string variable's cell (the string length in force
  // when it was allocated).
  std::unordered_map<std::string, uint8_t> stringCapacity;
  bool listing = false;
  bool inDef = false;
  uint16_t defParameter = 0;
  std::string defParameterName;
  bool assemblerEnded = false;
  bool removablePshx = false;
  // The last integer constant pushed: the code addresses it took and its
  // value. A FOR loop sees from it whether its limit and step are
  // constants.
  uint16_t constantFrom = 0, constantTo = 0;
  int16_t constantValue = 0;
  bool includeFiles = true;  // false: INCLUDE finds no file (fuzzing)
  int nesting = 0;           // open expressions and block statements
  // Printer listing: where the current source line begins and the
  // address of its code.
  size_t lineStart = 0;
  bool lineInInclude = false;
  uint16_t lineAddress = 0;
  Printer* printer = nullptr;
  Console* console = nullptr;
};

// Scanner (scanner.cpp)
void buildKeywordTable(BasicRun& b);
void nextToken(BasicRun& b);
// The character read of string literals, DATA strings, REM, INCLUDE
// names and label colons; every character read of the compiler goes
// through it, so that the printer listing sees each source line.
void readListed(BasicRun& b);
void skipListedBlanks(BasicRun& b);
void expectToken(BasicRun& b, uint8_t code, std::string_view message);
void basicError(BasicRun& b, std::string_view message);
inline bool ok(const BasicRun& b) { return b.r.noError; }
void expectComma(BasicRun& b);
void expectLParen(BasicRun& b);
void expectRParen(BasicRun& b);
void expectEqual(BasicRun& b);
// The line being read goes to the printer when it ends (LISTP).
void beginListingLine(BasicRun& b);
void printListingLine(BasicRun& b);

// Counts one level of nested expressions or block statements; past the
// limit it reports "zu tief verschachtelt".
constexpr int kMaxNesting = 200;
struct BasicNesting {
  explicit BasicNesting(BasicRun& b) : b(b) {
    if (++b.nesting > kMaxNesting) basicError(b, "zu tief verschachtelt");
  }
  ~BasicNesting() { --b.nesting; }
  BasicNesting(const BasicNesting&) = delete;
  BasicNesting& operator=(const BasicNesting&) = delete;
  BasicRun& b;
};

// Code emission (emitter.cpp)
void emit(BasicRun& b, uint8_t byte);
void emitWord(BasicRun& b, uint16_t w);
void emitBytes(BasicRun& b, std::initializer_list<uint8_t> bytes);
void pushX(BasicRun& b);
void popX(BasicRun& b);
void pushConstant(BasicRun& b, uint16_t v);
void loadX(BasicRun& b, uint16_t a);
void storeX(BasicRun& b, uint16_t a);
void pushCell(BasicRun& b, uint16_t a);
void pushRealCell(BasicRun& b, uint16_t a);
void callEntry(BasicRun& b, int k);
// An instruction with a direct (below 256) or extended address.
void emitAddressed(BasicRun& b, uint8_t direct, uint8_t extended, uint16_t a);
// JMP with a placeholder; returns the placeholder's place.
CodePosition jumpForward(BasicRun& b);
void patchHere(BasicRun& b, CodePosition place);
// pop X, XGDX, TSTB, BNE +3, JMP placeholder: the exit of a condition.
CodePosition exitUnlessTrue(BasicRun& b);
// The filler of $FF bytes up to the end of the EEPROM gap.
void fillToGapEnd(BasicRun& b);

// Names, variables and DATA (variables.cpp)
struct BasicVariable {
  uint16_t address = 0;
  const ArrayEntry* array = nullptr;
  uint8_t capacity = 0;  // string cells: characters they hold
};
// Finds or creates the variable named by the identifier text with the
// kind of the current token (43 to 45).
BasicVariable findOrCreateVariable(BasicRun& b, const std::string& name,
                                   uint8_t kind);
uint16_t allocateHidden(BasicRun& b, uint16_t size);
void labelReference(BasicRun& b);
void defineLineNumber(BasicRun& b);
// Enters the current token as the line's number if it is an integer.
void lineNumberAtToken(BasicRun& b);
void defineLabel(BasicRun& b);
// Whether the current real identifier is followed directly by a colon.
inline bool colonFollows(const BasicRun& b) { return b.r.ch == ':'; }
void compileDim(BasicRun& b);
void compileStrLength(BasicRun& b);
void compileData(BasicRun& b);
// Collects the characters of a literal after its opening quote, up to
// 255 of them; checks the closing quote.
std::string literalText(BasicRun& b);
// Checks every label reference of the program before the fixups are
// resolved; false with the message set if one names no fitting label.
bool checkLabelUses(BasicRun& b, std::string& message);

// Expressions (expressions.cpp)
void integerExpression(BasicRun& b);
void integerRelation(BasicRun& b);
void realExpression(BasicRun& b);
void realRelation(BasicRun& b);
void stringExpression(BasicRun& b);
void condition(BasicRun& b);
void pushVariableValue(BasicRun& b);
// Pushes the address of the variable or element the current token
// names; gives its cell's string capacity (or 0).
uint8_t pushVariableAddress(BasicRun& b);
// After an array's name with "(" current: the element's address.
void elementAddress(BasicRun& b, const BasicVariable& v);
// A literal in the code: its address pushed, entry 50, the jump over it.
void stringLiteral(BasicRun& b);

// Functions (functions.cpp)
void integerFunction(BasicRun& b);
void realFunction(BasicRun& b);
void stringFunction(BasicRun& b);
void compileDef(BasicRun& b);
void defCall(BasicRun& b, uint16_t address);

// Statements (statements.cpp, io_statements.cpp)
void compileStatement(BasicRun& b);
void statementLoop(BasicRun& b, uint8_t limit);
void compilePrint(BasicRun& b);
void compileInput(BasicRun& b);
void compileGet(BasicRun& b);
void compileRead(BasicRun& b);
void compileRestore(BasicRun& b);
void compilePoke(BasicRun& b, bool word);
void compileCall(BasicRun& b);
void compileIncDec(BasicRun& b, bool inc);
void compileEntryCall(BasicRun& b, int args, int entry);
void compileClock(BasicRun& b, int entry);
void stringPrintItem(BasicRun& b);
// The format words after a number (PRINT, STR$): 1, 1, 1 without `\`;
// else 2, the width and the decimals (6 in PRINT, 0 in STR$ when missing).
void formatWords(BasicRun& b, bool forPrint);

// Driver statements (driver.cpp)
void compileInclude(BasicRun& b);
void compileAssembler(BasicRun& b);
