/*
 * Keeps the compiler's identifiers in one chain, newest entry first, and fills it with the
 * predefined types and routines. Lookups walk from the head, so an inner declaration hides an
 * outer one, and a scope ends by setting the head back. Enumeration values have no entries of
 * their own and are found through the type that lists them. The predefined types must be entered
 * before the routines, whose parameters and results point to them.
 */
#include "translators/pascal/symbols.h"

#include <algorithm>

#include "translators/common/runtime_entries.h"
#include "translators/pascal/scanner.h"

// The pointer returned is kept in entries and in the table, so t.types must never move its
// elements when it grows.
Type* newType(SymbolTable& t, TypeClass cls, uint16_t size) {
  Type& ty = t.types.emplace_back();
  ty.cls = cls;
  ty.size = size;
  return &ty;
}

// Links the entry in as the new head without looking for duplicates; checkNew is the test for
// that.
Ident* addEntry(SymbolTable& t, const std::string& name, Kind kind) {
  Ident& id = t.idents.emplace_back();
  id.name = name;
  id.kind = kind;
  id.next = t.head;
  t.head = &id;
  return &id;
}

namespace {
// Only a named enumeration type can yield a position; -1 stands for every other entry and for a
// name not in the list.
int enumPosition(const Ident& id, const std::string& name) {
  if (id.kind != Kind::Type || !id.type || id.type->cls != TypeClass::Enum)
    return -1;
  const auto& v = id.type->values;
  auto it = std::find(v.begin(), v.end(), name);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}
}  // namespace

// For an enumeration value the result is the type's entry and ordinal its position: TRUE returns
// BOOLEAN with ordinal 1. For a direct hit ordinal stays -1. Null can mean an unknown name, but
// also that an error was reported earlier.
Ident* lookUp(PascalScanner& s, const SymbolTable& t, const std::string& name,
              int& ordinal) {
  ordinal = -1;
  if (!ok(s)) return nullptr;
  for (Ident* e = t.head; e; e = e->next) {
    if (e->name == name) return e;
    int p = enumPosition(*e, name);
    if (p >= 0) {
      ordinal = p;
      return e;
    }
  }
  return nullptr;
}

Ident* lookUp(PascalScanner& s, const SymbolTable& t, const std::string& name) {
  int ordinal;
  return lookUp(s, t, name, ordinal);
}

// Looks only at entries newer than boundary, which itself is excluded, so names of outer scopes
// may be declared again. Values of enumeration types in that range count as taken too. A null
// boundary searches the whole chain.
void checkNew(PascalScanner& s, const SymbolTable& t, const std::string& name,
              const Ident* boundary) {
  for (Ident* e = t.head; e && e != boundary; e = e->next) {
    if (e->name == name || enumPosition(*e, name) >= 0) {
      error(s, "Identifier doppelt");
      return;
    }
  }
}

// Only unlinks: the entries stay in t.idents, so pointers to them, such as a routine's params,
// remain usable.
void dropEntries(SymbolTable& t, Ident* stop) { t.head = stop; }

// The chain starts at the last parameter and ends by pointing back at the routine, hence the stop
// condition and the reversal. COPY is chained as I, I, S and comes out as S, I, I.
std::vector<Ident*> parameterList(const Ident* routine) {
  std::vector<Ident*> list;
  for (Ident* p = routine->params; p && p != routine; p = p->next)
    list.push_back(p);
  std::reverse(list.begin(), list.end());
  return list;
}

void enterPredefinedTypes(SymbolTable& t) {
  auto type = [&](const char* name, TypeClass cls, uint16_t size) {
    Type* ty = newType(t, cls, size);
    addEntry(t, name, Kind::Type)->type = ty;
    return ty;
  };
  t.tInteger = type("INTEGER", TypeClass::Integer, 2);
  t.tByte = type("BYTE", TypeClass::Byte, 1);
  t.tChar = type("CHAR", TypeClass::Char, 1);
  t.tReal = type("REAL", TypeClass::Real, 4);
  t.tString = type("STRING", TypeClass::String, 21);
  t.tBoolean = type("BOOLEAN", TypeClass::Enum, 1);
  // The order matters, since positions serve as values: FALSE is 0, TRUE is 1.
  t.tBoolean->values = {"FALSE", "TRUE"};
  t.tPointer = type("POINTER", TypeClass::Pointer, 2);
  Ident* nil = addEntry(t, "NIL", Kind::Constant);
  nil->constClass = TypeClass::Pointer;
  nil->value = 0;
}

namespace {
struct Predefined {
  const char* name;
  bool function;
  const char* params;  // letters: I INTEGER, B BYTE, C CHAR, R REAL,
                       // S STRING, P POINTER, V VAR POINTER
  char result;
  int entry;  // runtime entry (Rt), -1 none
};

const Predefined kRoutines[] = {
    {"EXIT", false, "V", 0, -1},
    {"MARK", false, "V", 0, Rt::Mark},
    {"RELEASE", false, "P", 0, Rt::Release},
    {"WRITELN", false, "", 0, Rt::WriteLn},
    {"WRITECHR", false, "C", 0, Rt::WriteChr},
    {"WRITEINT", false, "II", 0, Rt::WriteInt},
    {"LENGTH", true, "S", 'I', Rt::Length},
    {"CONCAT", true, "SS", 'S', Rt::Concat},
    {"POS", true, "SS", 'I', Rt::Pos},
    {"COPY", true, "SII", 'S', Rt::Copy},
    {"STR", true, "RIII", 'S', Rt::RealToString},
    {"VAL", true, "S", 'R', Rt::Val},
    {"WRITESTR", false, "SI", 0, Rt::WriteStr},
    {"WRITEREAL", false, "RIII", 0, Rt::WriteReal},
    {"SIN", true, "R", 'R', Rt::Sin},
    {"COS", true, "R", 'R', Rt::Cos},
    {"TAN", true, "R", 'R', Rt::Tan},
    {"ARCSIN", true, "R", 'R', Rt::ArcSin},
    {"ARCCOS", true, "R", 'R', Rt::ArcCos},
    {"ARCTAN", true, "R", 'R', Rt::ArcTan},
    {"EXP", true, "R", 'R', Rt::Exp},
    {"LN", true, "R", 'R', Rt::Ln},
    {"SQR", true, "R", 'R', Rt::Sqr},
    {"SQRT", true, "R", 'R', Rt::Sqrt},
    {"TRUNC", true, "R", 'I', Rt::Trunc},
    {"FRAC", true, "R", 'R', Rt::Frac},
    {"FLOAT", true, "I", 'R', Rt::Float},
    {"FAK", true, "I", 'R', Rt::Fak},
    {"DELAY", false, "I", 0, Rt::Delay},
    {"MEMAVAIL", true, "", 'I', Rt::MemAvail},
    {"SIZEOF", true, "I", 'I', -1},
    {"ALLOCATE", false, "VI", 0, Rt::Allocate},
    {"STOP", false, "", 0, Rt::Stop},
    {"RESTART", false, "", 0, Rt::Restart},
    {"READTIMER", true, "", 'I', Rt::ReadTimer},
    {"SETCLOCK", false, "V", 0, Rt::SetClock},
    {"READCLOCK", false, "V", 0, Rt::ReadClock},
    {"SETPORT", false, "II", 0, Rt::SetPort},
    {"GETPORT", true, "I", 'I', Rt::GetPort},
    {"SETDPORT", false, "II", 0, Rt::SetDPort},
    {"GETDPORT", true, "I", 'I', Rt::GetDPort},
    {"BITAND", true, "II", 'I', Rt::BitAnd},
    {"BITOR", true, "II", 'I', Rt::BitOr},
    {"BITNOT", true, "I", 'I', Rt::BitNot},
    {"BITEOR", true, "II", 'I', Rt::BitEor},
    {"GOTOXY", false, "II", 0, Rt::GotoXY},
    {"EEPROMPROG", false, "II", 0, Rt::EepromProg},
    {"EEPROMREAD", true, "I", 'I', Rt::EepromRead},
    {"UPCASE", true, "C", 'C', Rt::UpCase},
    {"KEYPRESSED", true, "", 'L', Rt::KeyPressed},
    {"READCHR", true, "", 'C', Rt::ReadChr},
    {"READSTR", true, "", 'S', Rt::ReadStr},
    {"COPRESET", false, "", 0, Rt::CopReset},
    {"LCDINIT", false, "", 0, Rt::LcdInit},
    {"CHR", true, "B", 'C', Rt::CopReset},
    {"ORD", true, "C", 'B', Rt::CopReset},
};

// V and P both end in the default; what sets V apart is the ref flag that enterPredefinedRoutines
// adds.
Type* letterType(const SymbolTable& t, char c) {
  switch (c) {
    case 'I':
      return t.tInteger;
    case 'B':
      return t.tByte;
    case 'C':
      return t.tChar;
    case 'R':
      return t.tReal;
    case 'S':
      return t.tString;
    case 'L':
      return t.tBoolean;
    default:
      return t.tPointer;
  }
}
}  // namespace

// Needs the types from enterPredefinedTypes, because letterType hands out the table's pointers as
// they are at this moment.
void enterPredefinedRoutines(SymbolTable& t, uint16_t runtimeBase) {
  for (const Predefined& p : kRoutines) {
    Ident* r =
        addEntry(t, p.name, p.function ? Kind::Function : Kind::Procedure);
    r->slot = kRuntimeSlot;
    // EXIT and SIZEOF have no runtime entry and get address 0.
    r->entry = p.entry >= 0 ? runtimeEntryAddress(runtimeBase, p.entry) : 0;
    if (p.function) r->type = letterType(t, p.result);
    // The parameters hang between the routine and the entry before it;
    // the chain head goes back to the routine afterwards.
    Ident* last = r;
    for (const char* c = p.params; *c; ++c) {
      Ident& v = t.idents.emplace_back();
      v.kind = Kind::Variable;
      v.type = letterType(t, *c);
      v.ref = *c == 'V';
      v.slot = kRuntimeSlot;
      v.next = last;
      last = &v;
    }
    // Without parameters this is the routine itself, the mark that procedureCall tests for.
    r->params = last;
    std::string name = p.name;
    // These entries are remembered so that the compiler can recognise them by pointer, even if a
    // program declares the same name again.
    if (name == "EXIT") t.exitProc = r;
    if (name == "SIZEOF") t.sizeofFunc = r;
    if (name == "MARK") t.markProc = r;
    if (name == "RELEASE") t.releaseProc = r;
  }
}
