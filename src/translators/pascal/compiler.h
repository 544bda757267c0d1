// The state of one Pascal compilation, handed to every parsing routine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "translators/pascal/emitter.h"
#include "translators/pascal/scanner.h"
#include "translators/pascal/symbols.h"

struct ForwardEntry {
  std::string name;
  Ident* routine = nullptr;
  CodePosition entryJump;                  // operand of the entry's JMP
  std::vector<CodePosition> sizeOperands;  // reserve placeholders of calls
};

struct LabelEntry {
  int16_t number = 0;
  uint16_t address = 0;
  int depth = 0;
  bool defined = false;
};

struct GotoEntry {
  int16_t number = 0;
  CodePosition operand;
  int depth = 0;
};

// The lists of one block.
struct BlockLists {
  std::vector<LabelEntry> labels;
  std::vector<GotoEntry> gotos;
};

// The last ordinal constant a factor pushed: the symbols it took (from the
// symbol count at its first symbol to the count after it) and its value.
// A FOR loop looks at it to see whether its limit is a constant.
struct ConstantFactor {
  uint32_t first = 0, end = 0;
  int32_t value = 0;
};

struct Compiler {
  PascalScanner sc;
  SymbolTable st;
  CodeGen gen;
  int routineCounter = 0;
  std::vector<ForwardEntry> forwards;
  int currentSlot = 0;
  Ident* currentRoutine = nullptr;  // the routine whose block is compiled
  Ident* mainProgram = nullptr;
  int nesting = 0;  // open expressions, statements and types
  ConstantFactor lastConstant;
  // Pointer types of the TYPE section still waiting for their target.
  bool inTypeSection = false;
  std::vector<std::pair<std::string, Type*>> pendingPointers;
};

// The current symbol's line begins the code written next.
inline void markSymbolLine(Compiler& c) {
  markLine(c.gen, c.sc.symbolFile, c.sc.symbolLine);
}

// Counts one level of nested expressions, statements or types; past the
// limit it reports "zu tief verschachtelt" (the compiler's own stack).
constexpr int kMaxNesting = 250;
struct Nesting {
  explicit Nesting(Compiler& c) : c(c) {
    if (++c.nesting > kMaxNesting) error(c.sc, "zu tief verschachtelt");
  }
  ~Nesting() { --c.nesting; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  bool ok() const { return c.nesting <= kMaxNesting; }
  Compiler& c;
};

// Declarations and types
struct ConstantValue {
  TypeClass cls = TypeClass::Integer;
  int16_t value = 0;
  std::string text;  // class STRING
};
bool constant(Compiler& c, ConstantValue& v);
Type* typeDenoter(Compiler& c, Ident* scope);
void constSection(Compiler& c, Ident* scope);
void typeSection(Compiler& c, Ident* scope);
void varSection(Compiler& c, Ident* owner);
void labelSection(Compiler& c, BlockLists& lists);
// A group of new names "a, b, c" (optional commas) up to the colon, each
// entered as a variable of the routine; the colon is current on return.
std::vector<Ident*> nameGroup(Compiler& c, Ident* owner, const char* what);
// A type identifier: its type, or null after `unknown` was reported.
Type* typeIdentifier(Compiler& c, const char* unknown);
bool checkCompatible(Compiler& c, const Type* a, const Type* b);
bool compatible(const Type* a, const Type* b);
bool checkArithmetic(Compiler& c, const Type* t);
bool allowsArithmetic(const Type* t);
bool isOrdinal(const Type* t);
Type* typeOfClass(Compiler& c, TypeClass cls);
// The type itself, or a subrange's base type.
const Type* baseOf(const Type* t);

// Expressions
Type* expression(Compiler& c);
// The value of the expression that began at symbol count `first` and has
// just ended, if it was one ordinal constant (with its sign).
bool constantExpression(const Compiler& c, uint32_t first, int32_t& value);
void condition(Compiler& c);
Type* selectors(Compiler& c, Type* t);
void actualParameters(Compiler& c, Ident* routine);
bool assignmentConversion(Compiler& c, const Type* target, Type*& value);
Type* functionCall(Compiler& c, Ident* f);
// Reserves the locals (and a function's result) before a call of a
// program's own routine, with a patch place while it is FORWARD.
void reserveForCall(Compiler& c, Ident* routine, uint16_t extra);
// A variable with its selectors as an argument: pushes its address and
// gives its selected type; null after an error (`notVariable` for a name
// that is no variable).
Type* variableArgument(Compiler& c, const char* notVariable);
// Pushes the address of a variable entry (reference address for VAR).
void variableEntryAddress(Compiler& c, Ident* v);

// A program's own function with a STRING result: its return goes through
// runtime entry 79.
inline bool returnsString(const Ident* r) {
  return r->kind == Kind::Function && r->type->cls == TypeClass::String;
}
// Statements
void statement(Compiler& c, int depth, BlockLists& lists);
void compoundStatement(Compiler& c, int depth, BlockLists& lists);
void resolveGotos(Compiler& c, BlockLists& lists);

// Routines
void compileProgram(Compiler& c);
// The debug information of routines and the program's variables.
void noteRoutineName(Compiler& c, const Ident* routine);
void noteGlobalVariables(Compiler& c);
void block(Compiler& c, Ident* routine);

// The inline assembler block, ASSEMBLER … ENDASS.
void inlineAssembler(Compiler& c, int depth);
