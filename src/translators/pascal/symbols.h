// The symbol table: type records and the chain of identifier entries,
// innermost declaration first, with the predefined identifiers.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct PascalScanner;

enum class TypeClass : uint8_t {
  Array = 0,
  Set = 1,
  Record = 2,
  Subrange = 3,
  Pointer = 4,
  Integer = 5,
  Char = 6,
  Byte = 7,
  String = 8,
  Enum = 9,
  Real = 10
};

struct Type;

struct Field {
  std::string name;
  Type* type = nullptr;
  uint16_t offset = 0;
};

struct Type {
  uint16_t size = 0;
  TypeClass cls = TypeClass::Integer;
  Type* index = nullptr;      // array: index type
  Type* element = nullptr;    // array: element type
  Type* base = nullptr;       // set and subrange: base type; pointer: target
  int16_t low = 0, high = 0;  // subrange bounds; array: index low bound
  uint16_t count = 0;         // array: element count
  std::vector<Field> fields;  // record
  std::vector<std::string> values;  // enumeration, in declaration order
};

enum class Kind : uint8_t {
  Variable,
  Type,
  Constant,
  StringConst,
  Procedure,
  Function
};

// Routine kinds of procedures.
enum : uint8_t { kMainProgram = 0, kProcedure = 1, kInterruptProc = 2 };
constexpr int kRuntimeSlot = 32;  // routines of the runtime system

struct Ident {
  Ident* next = nullptr;
  std::string name;
  Kind kind = Kind::Variable;
  Type* type = nullptr;  // variable, type; function: result type
  // variable
  bool ref = false;
  uint16_t offset = 0;
  int slot = 0;
  // constant
  TypeClass constClass = TypeClass::Integer;
  int16_t value = 0;
  std::string text;  // string constant
  // procedure and function
  Ident* params = nullptr;  // last parameter first, ends at this entry
  uint16_t frameSize = 0, paramSize = 0;
  uint16_t entry = 0;
  uint8_t routineKind = kProcedure;
  bool forward = false;
  bool open = false;  // its block is being compiled
  // Its frame size has gone into code (a call, EXIT, its result's place):
  // a later VAR section of its block would make that code wrong.
  bool frameUsed = false;
};

// Everything one compilation allocates for its symbols; released as a
// whole when the compilation ends.
struct SymbolTable {
  Ident* head = nullptr;
  std::deque<Ident> idents;
  std::deque<Type> types;
  Type *tInteger = nullptr, *tByte = nullptr, *tChar = nullptr,
       *tReal = nullptr, *tString = nullptr, *tBoolean = nullptr,
       *tPointer = nullptr;
  Ident *exitProc = nullptr, *sizeofFunc = nullptr, *markProc = nullptr,
        *releaseProc = nullptr;
};

Type* newType(SymbolTable& t, TypeClass cls, uint16_t size);
Ident* addEntry(SymbolTable& t, const std::string& name, Kind kind);
// Searches the chain from its head. An enumeration type's entry matches
// its values too, and ordinal is then the value's position; -1 for a
// direct match. Nothing is found after an error.
Ident* lookUp(PascalScanner& s, const SymbolTable& t, const std::string& name,
              int& ordinal);
Ident* lookUp(PascalScanner& s, const SymbolTable& t, const std::string& name);
// "Identifier doppelt" if the name is met before the scope boundary.
void checkNew(PascalScanner& s, const SymbolTable& t, const std::string& name,
              const Ident* boundary);
// Unlinks every entry from the head up to, not including, stop.
void dropEntries(SymbolTable& t, Ident* stop);
// The parameters of a routine in declaration order.
std::vector<Ident*> parameterList(const Ident* routine);
// The predefined types, constants and routines, with runtime entry
// numbers as entry addresses relative to the runtime base.
void enterPredefinedTypes(SymbolTable& t);
void enterPredefinedRoutines(SymbolTable& t, uint16_t runtimeBase);
