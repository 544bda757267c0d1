// The names and variables of the debug information: each routine's entry
// and the main program's variables at the addresses they have on the
// board.
#include <algorithm>

#include "translators/common/program_memory.h"
#include "translators/pascal/compiler.h"

namespace {

// The name of a declared type that is t (the first declared of several
// names for it), or "" if it has none.
std::string declaredName(const Compiler& c, const Type* t) {
  std::string name;
  for (const Ident* e = c.st.head; e; e = e->next)
    if (e->kind == Kind::Type && e->type == t && !e->name.empty())
      name = e->name;
  return name;
}

// An enumeration without a name of its own is shown by its values, as
// it was written: "(ROT,GRUEN,BLAU)".
std::string valueList(const Type* t) {
  std::string list = "(";
  for (const std::string& v : t->values) {
    if (list.size() > 1) list += ',';
    list += v;
  }
  return list + ")";
}

std::string typeName(const Compiler& c, const Type* t) {
  t = baseOf(t);
  switch (t->cls) {
    case TypeClass::Integer:
      return "INTEGER";
    case TypeClass::Byte:
      return "BYTE";
    case TypeClass::Char:
      return "CHAR";
    case TypeClass::Real:
      return "REAL";
    case TypeClass::String:
      return "STRING";
    case TypeClass::Set:
      return "SET";
    case TypeClass::Pointer:
      return "POINTER";
    case TypeClass::Array:
      return "ARRAY";
    case TypeClass::Record:
      return "RECORD";
    case TypeClass::Enum:
      break;
    case TypeClass::Subrange:  // a subrange without a base: as a number
      return t->size == 1 ? "BYTE" : "INTEGER";
  }
  if (t == c.st.tBoolean) return "BOOLEAN";
  std::string name = declaredName(c, t);
  return name.empty() ? valueList(t) : name;
}

}  // namespace

void noteRoutineName(Compiler& c, const Ident* routine) {
  c.gen.debug.names.push_back({routine->entry, routine->name});
}

void noteGlobalVariables(Compiler& c) {
  // The frame lies right below the program's return address: slot 0
  // holds its base.
  const Ident* program = c.mainProgram;
  uint16_t base =
      static_cast<uint16_t>(kProgramStackTop - 2 + 1 - program->frameSize);
  std::vector<DebugVariable> vars;
  for (const Ident* e = c.st.head; e && e != program; e = e->next)
    if (e->kind == Kind::Variable && e->slot == 0 && e->type)
      vars.push_back({static_cast<uint16_t>(base + e->offset),
                      typeName(c, e->type), e->type->size, e->name});
  std::sort(vars.begin(), vars.end(),
            [](const DebugVariable& a, const DebugVariable& b) {
              return a.address < b.address;
            });
  for (DebugVariable& v : vars) c.gen.debug.variables.push_back(std::move(v));
  // The values of the variables' enumerations, so that a variable can be
  // shown by its value's name.
  for (const Ident* e = c.st.head; e && e != program; e = e->next) {
    if (e->kind != Kind::Variable || e->slot != 0 || !e->type) continue;
    const Type* t = baseOf(e->type);
    if (t->cls != TypeClass::Enum || t == c.st.tBoolean) continue;
    std::string name = typeName(c, t);
    if (!enumerationNamed(c.gen.debug, name))
      c.gen.debug.enumerations.push_back({name, t->values});
  }
  // The frame lies at the top of the RAM, the stack grows down below it to
  // the system's cells.
  c.gen.debug.stackFloor = kProgramRamStart;
}
