// Expressions: factors, terms, simple expressions and relations, with the
// code that computes them on the board's stack.
#include "translators/pascal/compiler.h"
#include "translators/pascal/put_op.h"

namespace {

// \x81 is the u umlaut in the DOS code page; the r after it is no hex digit, so the escape ends
// there.
const char* const kForbidden = "Operation f\x81r diesen Typ verboten";
// The form with the trailing blank is reported for integer operands, the one without it for reals
// and sets.
const char* const kNotAllowedBlank = "Operation nicht erlaubt ";
const char* const kNotAllowed = "Operation nicht erlaubt";

bool isSet(const Type* t) { return t && t->cls == TypeClass::Set; }

// BYTE values, and values of a BYTE subrange, that an operator widens.
bool byteLike(const Compiler& c, const Type* t) {
  return t == c.st.tByte ||
         (t && t->cls == TypeClass::Subrange && baseOf(t) == c.st.tByte);
}

// Notes the ordinal constant that the factor starting at symbol count
// `first` has pushed; the factor's symbols have been read.
void noteConstant(Compiler& c, uint32_t first, int32_t value) {
  // The note covers the symbols from `first` up to the current count, so it stops matching as soon
  // as another symbol is read.
  c.lastConstant = {first, c.sc.symbolCount, value};
}

// The set under construction stays on the stack while element values are pushed above it and
// handed to the runtime. The result takes its base type from the last element, so [] has none.
Type* setConstructor(Compiler& c) {
  PascalScanner& s = c.sc;
  pushEmptySet(c.gen);
  Type* last = nullptr;
  nextSymbol(s);
  while (ok(s) && s.sym != Sym::RBracket) {
    Type* t = expression(c);
    if (s.sym == Sym::DotDot) {
      nextSymbol(s);
      Type* high = expression(c);
      // Bounds must be single bytes. Literals from 0 to 255 are pushed as bytes and pass, while
      // 256 is a word and is refused.
      if (t->size != 1 || high->size != 1) {
        errorBefore(s, "falscher Typ");
        break;
      }
      checkCompatible(c, t, high);
      callRuntime(c.gen, Rt::SetRange);
    } else {
      if (t->size != 1) {
        errorBefore(s, "falscher Typ");
        break;
      }
      callRuntime(c.gen, Rt::SetElement);
    }
    last = t;
    if (s.sym == Sym::Comma) {
      nextSymbol(s);
    } else if (s.sym != Sym::RBracket) {
      expect(s, Sym::Comma, ",");
    }
  }
  nextSymbol(s);
  // 32 bytes give one bit for each of the 256 values a byte can take, the same size that
  // pushEmptySet lays down.
  Type* set = newType(c.st, TypeClass::Set, 32);
  set->base = last;
  return set;
}

// Each successful case leaves the value on the stack, has read the factor's symbols, and returns
// the type that tells callers how wide the value is. After an error a plain type is returned
// instead of null, so callers can use it without a test.
Type* factor(Compiler& c) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  uint32_t first = s.symbolCount;
  switch (s.sym) {
    case Sym::LParen: {
      nextSymbol(s);
      // A constant in parentheses does not count as a constant factor: its note starts one symbol
      // after the parenthesis, so constantExpression finds no match for `first`.
      Type* t = expression(c);
      if (expect(s, Sym::RParen, ")")) nextSymbol(s);
      return t;
    }
    case Sym::LBracket:
      return setConstructor(c);
    case Sym::Quote:
    case Sym::Hash: {
      ConstantValue v;
      if (!constant(c, v)) return c.st.tInteger;
      nextSymbol(s);
      if (v.cls == TypeClass::Char) {
        pushByteConstant(g, static_cast<uint8_t>(v.value));
        noteConstant(c, first, static_cast<uint8_t>(v.value));
        return c.st.tChar;
      }
      pushStringLiteral(g, v.text);
      return c.st.tString;
    }
    case Sym::Not: {
      nextSymbol(s);
      // NOT calls factor directly without passing through expression, so a chain of NOTs needs its
      // own nesting check.
      Nesting level(c);
      if (!level.ok()) return c.st.tBoolean;
      Type* t = factor(c);
      checkCompatible(c, t, c.st.tBoolean);
      booleanNot(g);
      return c.st.tBoolean;
    }
    case Sym::Integer: {
      // Copied before nextSymbol, which moves the scanner on to another symbol.
      int16_t v = s.intValue;
      nextSymbol(s);
      noteConstant(c, first, v);
      // The type follows the value: 255 is pushed as one byte and is a BYTE, while 256 or a
      // negative value takes a word and is an INTEGER.
      if (v < 0 || v >= 256) {
        pushWordConstant(g, static_cast<uint16_t>(v));
        return c.st.tInteger;
      }
      pushByteConstant(g, static_cast<uint8_t>(v));
      return c.st.tByte;
    }
    case Sym::Real:
      // Emitted before nextSymbol because the value is taken straight from the scanner.
      pushRealConstant(g, s.realValue);
      nextSymbol(s);
      return c.st.tReal;
    case Sym::Ident: {
      int ordinal;
      Ident* id = lookUp(s, c.st, s.ident, ordinal);
      if (!id) {
        error(s, "Bezeichner unbekannt");
        return c.st.tInteger;
      }
      if (ordinal >= 0) {
        pushByteConstant(g, static_cast<uint8_t>(ordinal));
        nextSymbol(s);
        noteConstant(c, first, ordinal);
        return id->type;
      }
      switch (id->kind) {
        case Kind::Variable: {
          // The address goes on the stack first; selectors then refines it in place, and the load
          // replaces it with the value of the type reached.
          variableEntryAddress(c, id);
          nextSymbol(s);
          Type* t = selectors(c, id->type);
          if (t->cls == TypeClass::String)
            loadString(g);
          else
            load(g, t->size);
          return t;
        }
        case Kind::Type:
          error(s, "Bezeichner nicht erlaubt");
          return c.st.tInteger;
        case Kind::Constant:
          if (id->constClass == TypeClass::Char ||
              id->constClass == TypeClass::Byte)
            pushByteConstant(g, static_cast<uint8_t>(id->value));
          else
            pushWordConstant(g, static_cast<uint16_t>(id->value));
          nextSymbol(s);
          if (id->constClass != TypeClass::Real)
            noteConstant(c, first, id->value);
          return typeOfClass(c, id->constClass);
        case Kind::StringConst:
          pushStringLiteral(g, id->text);
          nextSymbol(s);
          return c.st.tString;
        case Kind::Function:
          return functionCall(c, id);
        default:
          error(s, "Bezeichner unbekannt");
          return c.st.tInteger;
      }
    }
    default:
      error(s, "Faktor erwartet");
      return c.st.tInteger;
  }
}

// Multiplies the index on top of the stack by the element size. Sizes 2, 4 and 8 become one to
// three shifts in D, a size of 1 needs nothing, and others such as 6 go through the runtime.
void scale(CodeGen& g, uint16_t size) {
  int shifts = size == 2 ? 1 : size == 4 ? 2 : size == 8 ? 3 : 0;
  if (shifts) {
    popX(g);
    putOp(g, Op::XGDX);
    for (int i = 0; i < shifts; ++i) putOp(g, Op::ASLD);
    putOp(g, Op::XGDX);
    pushX(g);
  } else if (size != 1) {
    pushWordConstant(g, size);
    callRuntime(g, Rt::Mul);
  }
}

// One index of an array or a string; returns the element type.
Type* index(Compiler& c, Type* t) {
  // The address of the array or string lies under the index that expression pushes, and the final
  // addition leaves the element's address in its place.
  CodeGen& g = c.gen;
  Type* idx = expression(c);
  if (t->cls == TypeClass::String) {
    checkCompatible(c, idx, c.st.tByte);
    // Pushing a zero byte above the index supplies the high byte of a word. No lower bound is
    // subtracted for strings, so index 1 addresses the byte after the first one.
    if (idx->size == 1) pushByteConstant(g, 0);
    integerAdd(g);
    return c.st.tChar;
  }
  const Type* base = baseOf(t->index);
  uint16_t size = idx->size;
  Type* v = idx;
  // A conversion changes the width on the stack but idx keeps its old type, so the size must then
  // come from the base type. The conversion works on the copy v.
  if (assignmentConversion(c, base, v))
    size = base->size;
  else
    checkCompatible(c, base, idx);
  if (size == 1) pushByteConstant(g, 0);
  // For ARRAY[5..9] with 2-byte elements, index 7 gives (7 - 5) * 2 = 4. A negative bound works
  // modulo 65536: 2 - 0xFFFD is 5.
  if (t->low != 0) {
    pushWordConstant(g, static_cast<uint16_t>(t->low));
    integerSubtract(g);
  }
  scale(g, t->element->size);
  integerAdd(g);
  return t->element;
}

bool indexable(const Type* t) {
  return t->cls == TypeClass::Array || t->cls == TypeClass::String;
}

}  // namespace

void variableEntryAddress(Compiler& c, Ident* v) {
  if (v->ref)
    referenceAddress(c.gen, v->slot, v->offset);
  else
    variableAddress(c.gen, v->slot, v->offset);
}

// Leaves an address on the stack, not a value. Returns null once an error has been reported, and
// the caller supplies the wording for a name that is not a variable.
Type* variableArgument(Compiler& c, const char* notVariable) {
  PascalScanner& s = c.sc;
  Ident* v = s.sym == Sym::Ident ? lookUp(s, c.st, s.ident) : nullptr;
  if (!v) {
    error(s, "Bezeichner unbekannt");
    return nullptr;
  }
  if (v->kind != Kind::Variable) {
    error(s, notVariable);
    return nullptr;
  }
  variableEntryAddress(c, v);
  nextSymbol(s);
  return selectors(c, v->type);
}

// Keeps two things in step: the address on top of the stack and the type t found at that address.
// Each selector changes both, and the first symbol that does not fit t ends the loop.
Type* selectors(Compiler& c, Type* t) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  while (ok(s)) {
    if (s.sym == Sym::LBracket && indexable(t)) {
      do {
        nextSymbol(s);
        // With a comma the element type is indexed again, so a[i,j] produces the same steps as
        // a[i][j].
        t = index(c, t);
      } while (ok(s) && s.sym == Sym::Comma && indexable(t));
      if (!expect(s, Sym::RBracket, "]")) break;
      nextSymbol(s);
    } else if (s.sym == Sym::Period && t->cls == TypeClass::Record) {
      nextSymbol(s);
      if (!expect(s, Sym::Ident, "Komponenten-Bezeichner")) break;
      const Field* f = nullptr;
      for (const Field& x : t->fields)
        if (x.name == s.ident) f = &x;
      if (!f) {
        error(s, "Komponente unbekannt");
        break;
      }
      // A component at offset 0 shares the record's address and needs no code.
      if (f->offset != 0) {
        popX(g);
        putOp(g, Op::XGDX);
        putOpWord(g, Op::ADDD_IMM, f->offset);
        putOp(g, Op::XGDX);
        pushX(g);
      }
      t = f->type;
      nextSymbol(s);
    } else if (s.sym == Sym::Caret && t->cls == TypeClass::Pointer && t->base) {
      popX(g);
      // The pointer variable's address is replaced by the pointer stored in it, which is the
      // address of the target.
      putOp(g, Op::LDX_IDX, 0);
      pushX(g);
      t = t->base;
      nextSymbol(s);
    } else {
      break;
    }
  }
  return t;
}

// Works on the value on top of the stack, so it must run before anything else is pushed. False
// means that no code was written and the caller has to check the types itself. `value` changes
// only for CHAR to STRING; after a byte or integer conversion it still names the old type.
bool assignmentConversion(Compiler& c, const Type* target, Type*& value) {
  const Type* tb = baseOf(target);
  const Type* vb = baseOf(value);
  if (tb == c.st.tByte && vb == c.st.tInteger) {
    // Drops the high byte: 300 (0x012C) becomes 44 (0x2C).
    narrow(c.gen);
    return true;
  }
  if (tb == c.st.tInteger && vb == c.st.tByte) {
    widen(c.gen);
    return true;
  }
  if (target == c.st.tString && value == c.st.tChar) {
    charToString(c.gen);
    value = c.st.tString;
    return true;
  }
  return false;
}

void reserveForCall(Compiler& c, Ident* r, uint16_t extra) {
  if (r->forward) {
    CodePosition p;
    // The frame size of a forward routine is not settled yet, so 0xFFFF forces the long form, and
    // its operand is recorded with the routine for patching.
    reserve(c.gen, 0xFFFF, &p);
    for (ForwardEntry& f : c.forwards)
      if (f.routine == r) f.sizeOperands.push_back(p);
    return;
  }
  r->frameUsed = true;
  // Parameters are pushed later by actualParameters and are left out here. With a frame of 12,
  // parameters of 4 and an extra of 2, this reserves 10 bytes.
  reserve(c.gen, static_cast<uint16_t>(r->frameSize - r->paramSize + extra));
}

// Starts with the routine's name as the current symbol and pushes the arguments in declaration
// order: an address for a reference parameter, a value otherwise.
void actualParameters(Compiler& c, Ident* r) {
  PascalScanner& s = c.sc;
  std::vector<Ident*> formals = parameterList(r);
  nextSymbol(s);
  if (!expect(s, Sym::LParen, " ( ")) return;
  bool own = r->slot != kRuntimeSlot;
  for (size_t i = 0; i < formals.size() && ok(s); ++i) {
    if (i > 0 && !expect(s, Sym::Comma, ",")) return;
    nextSymbol(s);
    Ident* f = formals[i];
    if (f->ref) {
      Type* t = variableArgument(c, "Typ hier nicht erlaubt ");
      if (!t) return;
      // The routine writes through the address: the sizes must agree.
      if (!compatible(f->type, t) ||
          (f->type->cls != TypeClass::Pointer && f->type->size != t->size))
        errorBefore(s, "Typenkonflikt");
    } else {
      Type* t = expression(c);
      if (!assignmentConversion(c, f->type, t)) checkCompatible(c, f->type, t);
      // The conversion may have turned a CHAR into a STRING and updated t, so such an argument
      // takes this path as well. Runtime routines receive the string as it was loaded.
      if (own && t == c.st.tString) callRuntime(c.gen, Rt::StringParam);
    }
  }
  if (!expect(s, Sym::RParen, ")")) return;
  nextSymbol(s);
}

Type* functionCall(Compiler& c, Ident* f) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  // SIZEOF evaluates nothing: it pushes the size as a word constant, and 0 for a name that is
  // neither a variable nor a type.
  if (f == c.st.sizeofFunc) {
    nextSymbol(s);
    if (!expect(s, Sym::LParen, "(")) return c.st.tInteger;
    nextSymbol(s);
    Ident* id = s.sym == Sym::Ident ? lookUp(s, c.st, s.ident) : nullptr;
    if (!id) {
      error(s, "Bezeichner unbekannt");
      return c.st.tInteger;
    }
    bool sized =
        (id->kind == Kind::Variable || id->kind == Kind::Type) && id->type;
    pushWordConstant(g, sized ? id->type->size : 0);
    nextSymbol(s);
    if (expect(s, Sym::RParen, ")")) nextSymbol(s);
    return c.st.tInteger;
  }
  bool own = f->slot != kRuntimeSlot;
  // The order is fixed: the frame and result space come first, then the arguments, then linkFrame,
  // which points the slot at the last byte pushed, and finally the JSR.
  if (own) reserveForCall(c, f, f->type->size);
  // A parameter link that points back to the routine itself marks an empty list, and then no
  // parenthesis is read.
  if (f->params != f)
    actualParameters(c, f);
  else
    nextSymbol(s);
  if (own) linkFrame(g, f->slot);
  putOpWord(g, Op::JSR_EXT, f->entry);
  return f->type;
}

namespace {

// Evaluates from left to right: t describes the value already on the stack, and the next factor is
// pushed above it before the operator combines the two.
Type* term(Compiler& c) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  Type* t = factor(c);
  while (ok(s) &&
         (s.sym == Sym::Times || s.sym == Sym::Div || s.sym == Sym::Mod ||
          s.sym == Sym::Slash || s.sym == Sym::And)) {
    uint8_t op = s.sym;
    if (op != Sym::And) {
      // sets take * for their intersection without being numbers
      if (!isSet(t) && !checkArithmetic(c, t)) break;
      // The left byte must be widened now, while it is on top; after the right factor it would be
      // buried. Arithmetic therefore happens in words: 200 * 2 gives 400.
      if (t == c.st.tByte) {
        widen(g);
        t = c.st.tInteger;
      }
    }
    nextSymbol(s);
    Type* r = factor(c);
    if (byteLike(c, r)) {
      widen(g);
      r = c.st.tInteger;
    }
    if (!checkCompatible(c, t, r)) break;
    if (t == c.st.tInteger) {
      if (op == Sym::Times)
        callRuntime(g, Rt::Mul);
      else if (op == Sym::Div)
        callRuntime(g, Rt::Div);
      else if (op == Sym::Mod)
        callRuntime(g, Rt::Mod);
      else
        errorBefore(c.sc, kNotAllowedBlank);
    } else if (t == c.st.tReal) {
      if (op == Sym::Times)
        callRuntime(g, Rt::RealMul);
      else if (op == Sym::Slash)
        callRuntime(g, Rt::RealDiv);
      else
        errorBefore(c.sc, kNotAllowed);
    } else if (t == c.st.tBoolean && op == Sym::And) {
      booleanAnd(g);
    } else if (isSet(t) && op == Sym::Times) {
      callRuntime(g, Rt::SetIntersection);
    } else {
      errorBefore(c.sc, kForbidden);
    }
  }
  return t;
}

// A leading sign applies to the whole first term, so -a * b negates the product.
Type* simpleExpression(Compiler& c) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  uint8_t sign = 0;
  uint32_t first = s.symbolCount;
  if (s.sym == Sym::Plus || s.sym == Sym::Minus) {
    sign = s.sym;
    nextSymbol(s);
  }
  Type* t = term(c);
  int32_t value;
  // The sign is one symbol, so the term must be a constant starting at first + 1. For -5 with the
  // sign at count 10, the note {11, 12, 5} becomes {10, 12, -5}.
  if (sign && constantExpression(c, first + 1, value))
    noteConstant(c, first, sign == Sym::Minus ? -value : value);
  if (sign == Sym::Minus) {
    if (t == c.st.tByte) {
      // A byte has no sign, so it becomes a word first: 5 turns into 0x0005 and then 0xFFFB.
      widen(g);
      integerNegate(g);
      t = c.st.tInteger;
    } else if (t == c.st.tInteger) {
      integerNegate(g);
    } else if (t == c.st.tReal) {
      realNegate(g);
    } else {
      errorBefore(s, " - nicht erlaubt ");
    }
  }
  if (sign) checkArithmetic(c, t);
  while (ok(s) &&
         (s.sym == Sym::Plus || s.sym == Sym::Minus || s.sym == Sym::Or)) {
    uint8_t op = s.sym;
    // As in term, the left operand can be widened only before the right one is pushed on it.
    if (t == c.st.tByte) {
      widen(g);
      t = c.st.tInteger;
    }
    nextSymbol(s);
    Type* r = term(c);
    if (byteLike(c, r)) {
      widen(g);
      r = c.st.tInteger;
    }
    if (!checkCompatible(c, t, r)) break;
    if (t == c.st.tInteger) {
      if (op == Sym::Plus)
        integerAdd(g);
      else if (op == Sym::Minus)
        integerSubtract(g);
      else
        errorBefore(c.sc, kNotAllowedBlank);
    } else if (t == c.st.tReal) {
      if (op == Sym::Plus)
        callRuntime(g, Rt::RealAdd);
      else if (op == Sym::Minus)
        callRuntime(g, Rt::RealSub);
      else
        errorBefore(c.sc, kNotAllowed);
    } else if (t == c.st.tBoolean && op == Sym::Or) {
      booleanOr(g);
    } else if (isSet(t)) {
      if (op == Sym::Plus)
        callRuntime(g, Rt::SetUnion);
      else if (op == Sym::Minus)
        callRuntime(g, Rt::SetDifference);
      else
        errorBefore(c.sc, kNotAllowed);
    } else {
      errorBefore(c.sc, kForbidden);
    }
  }
  return t;
}

}  // namespace

// Both ends must match, so the constant has to be the whole expression. In 5 + 1 the last note
// starts at the 1, not at `first`, and the result is false with `value` untouched.
bool constantExpression(const Compiler& c, uint32_t first, int32_t& value) {
  if (c.lastConstant.first != first || c.lastConstant.end != c.sc.symbolCount)
    return false;
  value = c.lastConstant.value;
  return true;
}

// Parses at most one relation: in a < b < c the second < is left for the caller. The comparison
// sets the processor flags, and the code at the end turns them into a byte.
Type* expression(Compiler& c) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  Nesting level(c);
  if (!level.ok()) return c.st.tInteger;
  Type* t = simpleExpression(c);
  // The range test relies on the relational symbols being numbered without gaps from Less to In.
  if (!ok(s) || s.sym < Sym::Less || s.sym > Sym::In) return t;
  uint8_t op = s.sym;
  if (byteLike(c, t)) {
    widen(g);
    t = c.st.tInteger;
  } else if (op == Sym::In && t->size == 1) {
    widen(g);  // the element below a set is always a 16-bit value
  }
  nextSymbol(s);
  Type* r = simpleExpression(c);
  if (!ok(s)) return c.st.tBoolean;
  if (isSet(r)) {
    if (op == Sym::In)
      checkCompatible(c, t, r->base);
    else
      checkCompatible(c, t, r);
    switch (op) {
      case Sym::LessEq:
        callRuntime(g, Rt::SetSubset);
        break;
      case Sym::GreaterEq:
        callRuntime(g, Rt::SetSuperset);
        break;
      case Sym::In:
        callRuntime(g, Rt::SetIn);
        break;
      case Sym::Equal:
        setEquality(g, true);
        break;
      case Sym::NotEqual:
        setEquality(g, false);
        break;
      default:
        errorBefore(s, "Operation f\x81r Mengen nicht erlaubt");
        break;
    }
    return c.st.tBoolean;
  }
  if (op == Sym::In) {
    errorBefore(s, kForbidden);
    return c.st.tBoolean;
  }
  if (byteLike(c, r)) {
    widen(g);
    r = c.st.tInteger;
  }
  const Type* lb = baseOf(t);
  // BYTE operands are words by now, so two single bytes here are values such as CHAR or BOOLEAN.
  if (t->size == 1 && r->size == 1)
    compareBytes(g);
  else if (lb == c.st.tInteger || t->cls == TypeClass::Pointer)
    compareIntegers(g);
  else if (t == c.st.tReal)
    callRuntime(g, Rt::RealCompare);
  else if (t == c.st.tString)
    callRuntime(g, Rt::StringCompare);
  else {
    pushWordConstant(g, t->size);
    callRuntime(g, Rt::CompareBlock);
  }
  checkCompatible(c, t, r);
  Op branch = Op::BNE;
  // Single bytes compare unsigned, so character 200 is above 100, where a signed branch would see
  // -56. Wider operands use the signed branches, which the runtime comparisons have to suit.
  bool unsignedCompare = t->size == 1;
  switch (op) {
    case Sym::Less:
      branch = unsignedCompare ? Op::BCS : Op::BLT;
      break;
    case Sym::LessEq:
      branch = unsignedCompare ? Op::BLS : Op::BLE;
      break;
    case Sym::Greater:
      branch = unsignedCompare ? Op::BHI : Op::BGT;
      break;
    case Sym::GreaterEq:
      branch = unsignedCompare ? Op::BCC : Op::BGE;
      break;
    case Sym::Equal:
      branch = Op::BEQ;
      break;
    default:
      branch = Op::BNE;
      break;
  }
  // The result as a byte on the stack: 0, or 1 where the branch is taken.
  putOp(g, branch, lengthOf(Op::CLRB) + lengthOf(Op::BRA));
  // The taken branch skips CLRB and BRA, 3 bytes, and lands on LDAB #1. The other path clears B
  // and jumps over that LDAB, so both meet at PSHB.
  putOp(g, Op::CLRB);
  putOp(g, Op::BRA, lengthOf(Op::LDAB_IMM));
  putOp(g, Op::LDAB_IMM, 1);
  putOp(g, Op::PSHB);
  return c.st.tBoolean;
}

// Takes the boolean off the stack again and leaves the zero flag for the caller's branch. The type
// is checked only while no error has occurred, which avoids a second message.
void condition(Compiler& c) {
  Type* t = expression(c);
  if (ok(c.sc) && t != c.st.tBoolean)
    errorBefore(c.sc, " Boolean-Typ erwartet");
  testBoolean(c.gen);
}
