#include "translators/pascal/symbols.h"

#include <algorithm>

#include "translators/pascal/scanner.h"

Type* newType(SymbolTable& t, TypeClass cls, uint16_t size) {
  Type& ty = t.types.emplace_back();
  ty.cls = cls;
  ty.size = size;
  return &ty;
}

Ident* addEntry(SymbolTable& t, const std::string& name, Kind kind) {
  Ident& id = t.idents.emplace_back();
  id.name = name;
  id.kind = kind;
  id.next = t.head;
  t.head = &id;
  return &id;
}

namespace {
int enumPosition(const Ident& id, const std::string& name) {
  if (id.kind != Kind::Type || !id.type || id.type->cls != TypeClass::Enum)
    return -1;
  const auto& v = id.type->values;
  auto it = std::find(v.begin(), v.end(), name);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}
}  // namespace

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

void checkNew(PascalScanner& s, const SymbolTable& t, const std::string& name,
              const Ident* boundary) {
  for (Ident* e = t.head; e && e != boundary; e = e->next) {
    if (e->name == name || enumPosition(*e, name) >= 0) {
      error(s, "Identifier doppelt");
      return;
    }
  }
}

void dropEntries(SymbolTable& t, Ident* stop) { t.head = stop; }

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
  int entry;  // runtime entry, -1 none
};

const Predefined kRoutines[] = {
    {"EXIT", false, "V", 0, -1},        {"MARK", false, "V", 0, 57},
    {"RELEASE", false, "P", 0, 58},     {"WRITELN", false, "", 0, 10},
    {"WRITECHR", false, "C", 0, 11},    {"WRITEINT", false, "II", 0, 12},
    {"LENGTH", true, "S", 'I', 49},     {"CONCAT", true, "SS", 'S', 52},
    {"POS", true, "SS", 'I', 54},       {"COPY", true, "SII", 'S', 53},
    {"STR", true, "RIII", 'S', 25},     {"VAL", true, "S", 'R', 26},
    {"WRITESTR", false, "SI", 0, 14},   {"WRITEREAL", false, "RIII", 0, 13},
    {"SIN", true, "R", 'R', 38},        {"COS", true, "R", 'R', 39},
    {"TAN", true, "R", 'R', 40},        {"ARCSIN", true, "R", 'R', 41},
    {"ARCCOS", true, "R", 'R', 42},     {"ARCTAN", true, "R", 'R', 43},
    {"EXP", true, "R", 'R', 44},        {"LN", true, "R", 'R', 45},
    {"SQR", true, "R", 'R', 33},        {"SQRT", true, "R", 'R', 34},
    {"TRUNC", true, "R", 'I', 31},      {"FRAC", true, "R", 'R', 36},
    {"FLOAT", true, "I", 'R', 32},      {"FAK", true, "I", 'R', 37},
    {"DELAY", false, "I", 0, 71},       {"MEMAVAIL", true, "", 'I', 59},
    {"SIZEOF", true, "I", 'I', -1},     {"ALLOCATE", false, "VI", 0, 56},
    {"STOP", false, "", 0, 3},          {"RESTART", false, "", 0, 4},
    {"READTIMER", true, "", 'I', 70},   {"SETCLOCK", false, "V", 0, 72},
    {"READCLOCK", false, "V", 0, 73},   {"SETPORT", false, "II", 0, 69},
    {"GETPORT", true, "I", 'I', 68},    {"SETDPORT", false, "II", 0, 82},
    {"GETDPORT", true, "I", 'I', 83},   {"BITAND", true, "II", 'I', 48},
    {"BITOR", true, "II", 'I', 47},     {"BITNOT", true, "I", 'I', 81},
    {"BITEOR", true, "II", 'I', 80},    {"GOTOXY", false, "II", 0, 15},
    {"EEPROMPROG", false, "II", 0, 75}, {"EEPROMREAD", true, "I", 'I', 77},
    {"UPCASE", true, "C", 'C', 16},     {"KEYPRESSED", true, "", 'L', 19},
    {"READCHR", true, "", 'C', 17},     {"READSTR", true, "", 'S', 18},
    {"COPRESET", false, "", 0, 76},     {"LCDINIT", false, "", 0, 74},
    {"CHR", true, "B", 'C', 76},        {"ORD", true, "C", 'B', 76},
};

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

void enterPredefinedRoutines(SymbolTable& t, uint16_t runtimeBase) {
  for (const Predefined& p : kRoutines) {
    Ident* r =
        addEntry(t, p.name, p.function ? Kind::Function : Kind::Procedure);
    r->slot = kRuntimeSlot;
    r->entry = p.entry >= 0 ? runtimeEntry(runtimeBase, p.entry) : 0;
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
    r->params = last;
    std::string name = p.name;
    if (name == "EXIT") t.exitProc = r;
    if (name == "SIZEOF") t.sizeofFunc = r;
    if (name == "MARK") t.markProc = r;
    if (name == "RELEASE") t.releaseProc = r;
  }
}
