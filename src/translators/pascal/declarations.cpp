// Constants, type denoters, the CONST, TYPE, VAR and LABEL sections and
// the type rules.
#include "translators/pascal/compiler.h"

namespace {
bool isBlockKeyword(uint8_t sym) {
  return sym >= Sym::Procedure && sym <= Sym::Begin;
}

PascalScanner& S(Compiler& c) { return c.sc; }
}  // namespace

const Type* baseOf(const Type* t) {
  while (t && t->cls == TypeClass::Subrange && t->base) t = t->base;
  return t;
}

Type* typeOfClass(Compiler& c, TypeClass cls) {
  switch (cls) {
    case TypeClass::Pointer:
      return c.st.tPointer;
    case TypeClass::Char:
      return c.st.tChar;
    case TypeClass::Byte:
      return c.st.tByte;
    case TypeClass::String:
      return c.st.tString;
    case TypeClass::Real:
      return c.st.tReal;
    default:
      return c.st.tInteger;
  }
}

bool constant(Compiler& c, ConstantValue& v) {
  PascalScanner& s = S(c);
  bool minus = false;
  if (s.sym == Sym::Minus) {
    minus = true;
    nextSymbol(s);
  }
  v.text.clear();
  if (s.sym == Sym::Integer) {
    int16_t n = s.intValue;
    if (!minus && n >= 0 && n <= 255) {
      v.cls = TypeClass::Byte;
      v.value = n;
    } else {
      v.cls = TypeClass::Integer;
      v.value = minus ? static_cast<int16_t>(-static_cast<int32_t>(n)) : n;
    }
    return true;
  }
  if (minus) {
    error(s, "falscher Wert");
    return false;
  }
  if (s.sym == Sym::Quote) {
    std::string text = readStringLiteral(s);
    if (text.size() == 1) {
      v.cls = TypeClass::Char;
      v.value = static_cast<uint8_t>(text[0]);
    } else {
      v.cls = TypeClass::String;
      v.value = 0;
      v.text = std::move(text);
    }
    return ok(s);
  }
  if (s.sym == Sym::Hash) {
    nextSymbol(s);
    if (s.sym != Sym::Integer) {
      error(s, "Zahl erwartet");
      return false;
    }
    v.cls = TypeClass::Char;
    v.value = s.intValue;
    return true;
  }
  error(s, "als Konstante nicht erlaubt");
  return false;
}

bool compatible(const Type* a, const Type* b) {
  if (!a || !b) return true;  // after an error
  if (a == b) return true;
  auto intOrByte = [](const Type* t) {
    return t->cls == TypeClass::Integer || t->cls == TypeClass::Byte;
  };
  if (intOrByte(a) && intOrByte(b)) return true;
  if (a->cls == TypeClass::Subrange || b->cls == TypeClass::Subrange)
    return compatible(baseOf(a), baseOf(b));
  // A pointer goes with any other type of its own size (an address in a
  // word); with one of another size its two bytes would be taken for
  // more or fewer.
  if (a->cls == TypeClass::Pointer || b->cls == TypeClass::Pointer)
    return a->size == b->size;
  if (a->cls == TypeClass::Set && b->cls == TypeClass::Set)
    return compatible(a->base, b->base);
  return false;
}

bool checkCompatible(Compiler& c, const Type* a, const Type* b) {
  if (compatible(a, b)) return true;
  errorBefore(c.sc, "Typenkonflikt");
  return false;
}

bool allowsArithmetic(const Type* t) {
  if (!t) return true;
  switch (t->cls) {
    case TypeClass::Integer:
    case TypeClass::Byte:
    case TypeClass::Real:
      return true;
    case TypeClass::Subrange: {
      const Type* b = baseOf(t);
      return b->cls == TypeClass::Integer || b->cls == TypeClass::Byte;
    }
    default:
      return false;
  }
}

bool checkArithmetic(Compiler& c, const Type* t) {
  if (allowsArithmetic(t)) return true;
  error(c.sc, "Rechnen mit diesem Typ nicht erlaubt");
  return false;
}

bool isOrdinal(const Type* t) {
  if (!t) return true;
  switch (t->cls) {
    case TypeClass::Subrange:
    case TypeClass::Integer:
    case TypeClass::Char:
    case TypeClass::Byte:
    case TypeClass::Enum:
      return true;
    default:
      return false;
  }
}

namespace {

// One bound of a subrange: its value and type; the symbol after it is
// current on return.
bool bound(Compiler& c, int16_t& value, Type*& type) {
  PascalScanner& s = S(c);
  if (s.sym == Sym::Ident) {
    int ordinal;
    Ident* id = lookUp(s, c.st, s.ident, ordinal);
    if (!id) {
      error(s, "Bezeichner unbekannt");
      return false;
    }
    if (ordinal >= 0) {
      value = static_cast<int16_t>(ordinal);
      type = id->type;
    } else if (id->kind == Kind::Constant) {
      if (id->constClass == TypeClass::Pointer) {
        error(s, "dieser Typ ist hier nicht erlaubt");
        return false;
      }
      value = id->value;
      type = typeOfClass(c, id->constClass);
    } else if (id->kind == Kind::Type && id->type &&
               id->type->cls != TypeClass::Enum &&
               id->type->cls != TypeClass::Subrange) {
      error(s, "Typ nicht erlaubt");
      return false;
    } else {
      error(s, "Aufzaehltyp erwartet");
      return false;
    }
    nextSymbol(s);
    return true;
  }
  ConstantValue v;
  if (!constant(c, v)) return false;
  if (v.cls == TypeClass::String) {
    error(s, "dieser Typ ist hier nicht erlaubt");
    return false;
  }
  value = v.value;
  type = typeOfClass(c, v.cls);
  nextSymbol(s);
  return true;
}

Type* subrange(Compiler& c) {
  PascalScanner& s = S(c);
  int16_t low = 0, high = 0;
  Type *lowType = nullptr, *highType = nullptr;
  if (!bound(c, low, lowType)) return c.st.tInteger;
  if (!expect(s, Sym::DotDot, "..")) return c.st.tInteger;
  nextSymbol(s);
  if (!bound(c, high, highType)) return c.st.tInteger;
  if (!checkCompatible(c, lowType, highType)) return c.st.tInteger;
  Type* base = lowType;
  if ((lowType == c.st.tInteger && highType == c.st.tByte) ||
      (lowType == c.st.tByte && highType == c.st.tInteger))
    base = c.st.tInteger;
  if (high < low) {
    error(s, "Werte absteigend");
    return c.st.tInteger;
  }
  if (static_cast<int32_t>(high) - low + 1 > 256) {
    error(s, "Indexbereich zu gro\xE1");
    return c.st.tInteger;
  }
  Type* t = newType(c.st, TypeClass::Subrange, base->size);
  t->low = low;
  t->high = high;
  t->base = base;
  return t;
}

// Makes an anonymous enumeration's values visible by name.
void enterEnumValues(Compiler& c, Type* t) {
  addEntry(c.st, "", Kind::Type)->type = t;
}

Type* enumeration(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  Type* t = newType(c.st, TypeClass::Enum, 1);
  nextSymbol(s);
  while (ok(s) && s.sym != Sym::RParen) {
    if (s.sym == Sym::Comma) {
      nextSymbol(s);
      continue;
    }
    if (!expect(s, Sym::Ident, "Bezeichner")) break;
    checkNew(s, c.st, s.ident, scope);
    for (const std::string& v : t->values)
      if (v == s.ident) error(s, "Bezeichner doppelt");
    t->values.push_back(s.ident);
    nextSymbol(s);
  }
  nextSymbol(s);
  enterEnumValues(c, t);
  return t;
}

// The index count and low bound of an array indexed by a type.
bool indexOfType(Compiler& c, const Type* t, uint32_t& count, int16_t& low) {
  switch (t->cls) {
    case TypeClass::Subrange:
      count = static_cast<uint32_t>(t->high - t->low + 1);
      low = t->low;
      return true;
    case TypeClass::Enum:
      count = static_cast<uint32_t>(t->values.size());
      low = 0;
      return true;
    case TypeClass::Char:
    case TypeClass::Byte:
      count = 256;
      low = 0;
      return true;
    case TypeClass::Integer:
      count = 65536;
      low = 0;
      return true;
    default:
      error(c.sc, "Integer erwartet");
      return false;
  }
}

Type* arrayType(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  nextSymbol(s);
  if (!expect(s, Sym::LBracket, "[")) return c.st.tInteger;
  nextSymbol(s);
  Type* index = nullptr;
  uint32_t count = 0;
  int16_t low = 0;
  int ordinal = -1;
  Ident* id = s.sym == Sym::Ident ? lookUp(s, c.st, s.ident, ordinal) : nullptr;
  if (id && ordinal < 0 && id->kind == Kind::Type && id->type) {
    index = id->type;
    if (!indexOfType(c, index, count, low)) return c.st.tInteger;
    nextSymbol(s);
  } else {
    index = subrange(c);
    if (!ok(s)) return c.st.tInteger;
    count = static_cast<uint32_t>(index->high - index->low + 1);
    low = index->low;
  }
  if (!expect(s, Sym::RBracket, "]")) return c.st.tInteger;
  nextSymbol(s);
  if (!expect(s, Sym::Of, "OF")) return c.st.tInteger;
  nextSymbol(s);
  Type* element = typeDenoter(c, scope);
  if (!ok(s)) return c.st.tInteger;
  uint32_t size = count * element->size;
  if (size >= 256 || count > 256) {
    error(s, "ARRAY zu gross");
    return c.st.tInteger;
  }
  Type* t = newType(c.st, TypeClass::Array, static_cast<uint16_t>(size));
  t->index = index;
  t->element = element;
  t->count = static_cast<uint16_t>(count);
  t->low = low;
  return t;
}

Type* recordType(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  Type* t = newType(c.st, TypeClass::Record, 0);
  nextSymbol(s);
  while (ok(s) && s.sym != Sym::End) {
    if (s.sym == Sym::Semicolon) {
      nextSymbol(s);
      continue;
    }
    if (!expect(s, Sym::Ident, "END")) break;
    std::vector<std::string> names;
    while (ok(s) && s.sym != Sym::Colon) {
      if (s.sym == Sym::Comma) {
        nextSymbol(s);
        continue;
      }
      if (!expect(s, Sym::Ident, "Bezeichner")) break;
      for (const Field& f : t->fields)
        if (f.name == s.ident) error(s, "Feld-Identifier doppelt");
      for (const std::string& n : names)
        if (n == s.ident) error(s, "Feld-Identifier doppelt");
      names.push_back(s.ident);
      nextSymbol(s);
    }
    if (!ok(s)) break;
    nextSymbol(s);
    Type* ft = typeDenoter(c, scope);
    for (const std::string& n : names) {
      t->fields.push_back(Field{n, ft, t->size});
      t->size = static_cast<uint16_t>(t->size + ft->size);
    }
    if (s.sym != Sym::End && !expect(s, Sym::Semicolon, "END")) break;
  }
  nextSymbol(s);
  return t;
}

Type* setType(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  nextSymbol(s);
  if (!expect(s, Sym::Of, "OF")) return c.st.tInteger;
  nextSymbol(s);
  Type* base = typeDenoter(c, scope);
  if (!ok(s)) return c.st.tInteger;
  switch (base->cls) {
    case TypeClass::Subrange:
    case TypeClass::Char:
    case TypeClass::Byte:
    case TypeClass::Enum:
      break;
    default:
      error(s, "einfacher Typ erwartet");
      return c.st.tInteger;
  }
  Type* t = newType(c.st, TypeClass::Set, 32);
  t->base = base;
  return t;
}

Type* pointerType(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  nextSymbol(s);
  Type* t = newType(c.st, TypeClass::Pointer, 2);
  if (s.sym == Sym::Ident) {
    int ordinal;
    Ident* id = lookUp(s, c.st, s.ident, ordinal);
    bool undefined =
        !id || (id->kind == Kind::Type && ordinal < 0 && !id->type);
    if (undefined && c.inTypeSection) {
      c.pendingPointers.emplace_back(s.ident, t);
      nextSymbol(s);
      return t;
    }
  }
  t->base = typeDenoter(c, scope);
  return t;
}

}  // namespace

Type* typeDenoter(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  Nesting level(c);
  if (!level.ok()) return c.st.tInteger;
  switch (s.sym) {
    case Sym::LParen:
      return enumeration(c, scope);
    case Sym::Caret:
      return pointerType(c, scope);
    case Sym::Array:
      return arrayType(c, scope);
    case Sym::Record:
      return recordType(c, scope);
    case Sym::Set:
      return setType(c, scope);
    case Sym::Quote:
    case Sym::Minus:
    case Sym::Integer:
    case Sym::Hash:
      return subrange(c);
    case Sym::Ident: {
      int ordinal;
      Ident* id = lookUp(s, c.st, s.ident, ordinal);
      if (!id) {
        error(s, "Bezeichner unbekannt");
        return c.st.tInteger;
      }
      if (ordinal >= 0 || id->kind == Kind::Constant) return subrange(c);
      if (id->kind == Kind::Type && id->type) {
        nextSymbol(s);
        return id->type;
      }
      error(s, "Dieser Typ nicht erlaubt");
      return c.st.tInteger;
    }
    default:
      error(s, "Typ erwartet");
      return c.st.tInteger;
  }
}

void constSection(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  nextSymbol(s);
  while (ok(s) && !isBlockKeyword(s.sym)) {
    if (!expect(s, Sym::Ident, "Bezeichner")) return;
    std::string name = s.ident;
    checkNew(s, c.st, name, scope);
    nextSymbol(s);
    if (!expect(s, Sym::Equal, "=")) return;
    nextSymbol(s);
    ConstantValue v;
    if (!constant(c, v)) return;
    if (v.cls == TypeClass::String) {
      Ident* id = addEntry(c.st, name, Kind::StringConst);
      id->text = v.text.substr(0, 79);
    } else {
      Ident* id = addEntry(c.st, name, Kind::Constant);
      id->constClass = v.cls;
      id->value = v.value;
    }
    nextSymbol(s);
    nextSymbol(s);
  }
}

void typeSection(Compiler& c, Ident* scope) {
  PascalScanner& s = S(c);
  c.inTypeSection = true;
  c.pendingPointers.clear();
  nextSymbol(s);
  while (ok(s) && !isBlockKeyword(s.sym)) {
    if (!expect(s, Sym::Ident, "Typ-Bezeichner")) break;
    std::string name = s.ident;
    checkNew(s, c.st, name, scope);
    Ident* id = addEntry(c.st, name, Kind::Type);
    nextSymbol(s);
    if (!expect(s, Sym::Equal, "=")) break;
    nextSymbol(s);
    // A plain type identifier or a pointer to a pending name creates no
    // type of its own and so completes no pending pointer.
    bool plain = false;
    if (s.sym == Sym::Ident) {
      int ordinal;
      Ident* t = lookUp(s, c.st, s.ident, ordinal);
      plain = t && ordinal < 0 && t->kind == Kind::Type;
    }
    size_t pendingBefore = c.pendingPointers.size();
    id->type = typeDenoter(c, scope);
    bool toPending = id->type->cls == TypeClass::Pointer &&
                     c.pendingPointers.size() > pendingBefore &&
                     c.pendingPointers.back().second == id->type;
    if (!plain && !toPending) {
      for (size_t i = 0; i < c.pendingPointers.size();) {
        if (c.pendingPointers[i].first == name) {
          c.pendingPointers[i].second->base = id->type;
          c.pendingPointers.erase(c.pendingPointers.begin() +
                                  static_cast<long>(i));
        } else {
          ++i;
        }
      }
    }
    nextSymbol(s);
  }
  c.inTypeSection = false;
  if (ok(s) && !c.pendingPointers.empty())
    error(s, "Forward-Typdeklaration fehlt");
  c.pendingPointers.clear();
}

void varSection(Compiler& c, Ident* owner) {
  PascalScanner& s = S(c);
  if (owner->frameUsed) {
    // A routine declared above has called this one, left it by EXIT or
    // set its result, with the frame as it was then: more variables now
    // would move the result and leave those calls too few bytes.
    error(s,
          "VAR-Teil zu sp\x84t: innere Routine benutzt schon " + owner->name);
    return;
  }
  nextSymbol(s);
  while (ok(s) && !isBlockKeyword(s.sym)) {
    std::vector<Ident*> group = nameGroup(c, owner, "Var-Bezeichner");
    if (!ok(s)) return;
    nextSymbol(s);
    Type* t = typeDenoter(c, owner);
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
      (*it)->type = t;
      (*it)->offset = owner->frameSize;
      owner->frameSize = static_cast<uint16_t>(owner->frameSize + t->size);
    }
    nextSymbol(s);
  }
}

std::vector<Ident*> nameGroup(Compiler& c, Ident* owner, const char* what) {
  PascalScanner& s = c.sc;
  std::vector<Ident*> group;
  while (ok(s) && s.sym != Sym::Colon) {
    if (s.sym == Sym::Comma && !group.empty()) {
      nextSymbol(s);
      continue;
    }
    if (!expect(s, Sym::Ident, what)) break;
    checkNew(s, c.st, s.ident, owner);
    Ident* v = addEntry(c.st, s.ident, Kind::Variable);
    v->type = c.st.tInteger;
    v->slot = owner->slot;
    group.push_back(v);
    nextSymbol(s);
  }
  return group;
}

Type* typeIdentifier(Compiler& c, const char* unknown) {
  PascalScanner& s = c.sc;
  if (!expect(s, Sym::Ident, "Typ-Bezeichner")) return nullptr;
  Ident* t = lookUp(s, c.st, s.ident);
  if (!t || t->kind != Kind::Type || !t->type) {
    error(s, unknown);
    return nullptr;
  }
  nextSymbol(s);
  return t->type;
}

void labelSection(Compiler& c, BlockLists& lists) {
  PascalScanner& s = S(c);
  nextSymbol(s);
  for (;;) {
    if (!expect(s, Sym::Integer, "Label-Zahl")) return;
    LabelEntry l;
    l.number = s.intValue;
    lists.labels.push_back(l);
    nextSymbol(s);
    if (s.sym != Sym::Comma) break;
    nextSymbol(s);
  }
  if (!expect(s, Sym::Semicolon, ";")) return;
  nextSymbol(s);
}
