// Names of the program: variables and arrays at fixed addresses in the
// internal RAM, jump labels, line numbers, DATA labels; the DIM,
// STRLENGTH and DATA statements.
#include <cmath>

#include "translators/basic/compiler.h"
#include "translators/basic/names.h"
#include "translators/common/real_format.h"

namespace {

// Gives names their meaning and their memory. Variables are created at first use, or by DIM for
// arrays, and take consecutive addresses from a counter that only moves up. Variables, labels and
// line numbers share one table, so a name has one kind throughout the program. Known jump targets
// are emitted at once; unknown ones become fixups, which checkLabelUses tests against the finished
// table. DATA constants collect in an image of their own with its own offset.
bool isVariableKind(uint8_t k) {
  return k == Tok::IntName || k == Tok::RealName || k == Tok::StringName;
}

uint16_t cellSize(const BasicCompiler& b, uint8_t kind) {
  if (kind == Tok::RealName) return 4;
  if (kind == Tok::StringName)
    return static_cast<uint16_t>(b.names.stringLength + 1);
  return 2;
}

// Takes `size` bytes of the variable area; they must stay in the
// internal RAM.
uint16_t allocate(BasicCompiler& b, uint64_t size) {
  uint16_t a = b.names.nextVariable;
  uint64_t next = b.names.nextVariable + size;
  // The last byte may lie at $03FF, so next may equal kRamEnd. The sum has 64 bits because the
  // size of a large array would wrap in 16. On failure the counter stays put.
  if (next > kRamEnd) {
    basicError(b.sc,
               "Variablenbereich \x81"
               "ber $03FF hinaus");
    return a;
  }
  b.names.nextVariable = static_cast<uint16_t>(next);
  return a;
}

std::string numberName(double v) {
  // Spells the number afresh, so GOTO $64 and GOTO 100 both look up the name 100.
  return std::to_string(static_cast<uint32_t>(v));
}

}  // namespace

BasicVariable findOrCreateVariable(BasicCompiler& b, const std::string& name,
                                   uint8_t kind) {
  BasicVariable v;
  NameEntry* e = findName(b.names.table, name);
  if (!e) {
    uint16_t size = cellSize(b, kind);
    v.address = allocate(b, size);
    enterName(b.names.table, name, kind, v.address);
    if (kind == Tok::StringName)
      b.names.stringCapacity[name] = static_cast<uint8_t>(size - 1);
  } else if (!isVariableKind(e->kind)) {
    basicError(b.sc, "Name " + name + " ist keine Variable");
    return v;
  } else if (e->kind != kind) {
    // Names of ten or more characters lose their suffix: the first use
    // fixed the type of the cell.
    basicError(b.sc, "Name " + name + " hat schon einen anderen Typ");
    return v;
  } else {
    v.address = e->value;
  }
  v.array = findArray(b.names.arrays, name);
  if (kind == Tok::StringName) {
    if (v.array) {
      // Elements of a string array take their capacity from the size fixed at DIM, not from the
      // current string length.
      v.capacity = static_cast<uint8_t>(v.array->elementSize - 1);
    } else {
      auto c = b.names.stringCapacity.find(name);
      v.capacity = c != b.names.stringCapacity.end() ? c->second : 0;
    }
  }
  return v;
}

uint16_t allocateHidden(BasicCompiler& b, uint16_t size) {
  return allocate(b, size);
}

void labelReference(BasicCompiler& b) {
  if (b.sc.token == Tok::IntNumber) {
    b.sc.ident = numberName(b.sc.number);
    b.sc.token = Tok::RealName;
  }
  if (b.sc.token != Tok::RealName) {
    basicError(b.sc, "Labelname erwartet");
    nextToken(b.sc);
    return;
  }
  if (const NameEntry* e = findName(b.names.table, b.sc.ident)) {
    if (e->kind != kKindJumpLabel && e->kind != kKindLineNumber)
      basicError(b.sc, "Name " + b.sc.ident + " ist kein Sprungziel");
    emitWord(b, e->value);
  } else {
    // The index is taken before makeFixup appends the entry, and the fixup records the location
    // before the placeholder word is emitted. A changed order would point at the wrong entry or
    // the wrong bytes.
    b.names.labelUses.push_back({b.names.fixups.items.size(), false});
    makeFixup(b.names.fixups, b.sc.ident, b.code.loc, kFixWord, b.code.image);
    emitWord(b, 0);
  }
  nextToken(b.sc);
}

void defineLineNumber(BasicCompiler& b) {
  nextToken(b.sc);
  lineNumberAtToken(b);
}

void lineNumberAtToken(BasicCompiler& b) {
  // A line without a number is normal, so any other token is left for the statement that follows.
  if (b.sc.token != Tok::IntNumber) return;
  if (!enterName(b.names.table, numberName(b.sc.number), kKindLineNumber,
                 b.code.loc))
    basicError(b.sc, "Zeilennummer doppelt");
  nextToken(b.sc);
}

void defineLabel(BasicCompiler& b) {
  std::string name = b.sc.ident;
  readListed(b.sc);  // the colon
  nextToken(b.sc);
  // Only a DATA directly after the colon makes a DATA label, whose value is an offset into the
  // DATA area. With a line end in between, the name becomes a jump label at the current code
  // address.
  if (b.sc.token == Tok::Data) {
    if (!enterName(b.names.table, name, kKindDataLabel, b.names.dataOffset))
      basicError(b.sc, "Data-Label bereits belegt");
  } else if (!enterName(b.names.table, name, kKindJumpLabel, b.code.loc)) {
    basicError(b.sc, "Label bereits belegt");
  }
}

void compileDim(BasicCompiler& b) {
  nextToken(b.sc);
  uint8_t kind = b.sc.token;
  if (!isVariableKind(kind)) {
    basicError(b.sc, "Variablenname erwartet");
    return;
  }
  std::string name = b.sc.ident;
  uint16_t size = cellSize(b, kind);
  // An earlier use would have created a plain variable of this name, so DIM has to come before the
  // first use.
  if (findName(b.names.table, name))
    basicError(b.sc, "Variablenname bereits verwendet");
  nextToken(b.sc);
  if (b.sc.token != Tok::LParen) basicError(b.sc, "( erwartet");
  uint16_t bound[3] = {0, 0, 0};
  int dims = 0;
  do {
    nextToken(b.sc);
    if (b.sc.token != Tok::IntNumber)
      basicError(b.sc, "positive Integer-Zahl erwartet");
    else
      bound[dims] = static_cast<uint16_t>(b.sc.number);
    ++dims;
    nextToken(b.sc);
  } while (b.sc.token == Tok::Comma && dims < 3 && ok(b.sc));
  expectRParen(b.sc);
  if (!ok(b.sc)) return;
  uint64_t bytes = size;
  // Bounds are inclusive and start at 0: DIM A%(3,4) takes 2 * 4 * 5 = 40 bytes. An absent
  // dimension has bound 0 and multiplies by 1. Even three bounds of 65535 with 256-byte cells give
  // 2^56, which fits in 64 bits.
  for (uint16_t x : bound) bytes *= static_cast<uint64_t>(x) + 1;
  uint16_t base = allocate(b, bytes);
  if (!ok(b.sc)) return;
  addArray(b.names.arrays, name, size, static_cast<uint16_t>(dims), bound[0],
           bound[1], bound[2]);
  enterName(b.names.table, name, kind, base);
}

void compileStrLength(BasicCompiler& b) {
  nextToken(b.sc);
  // The upper limit lets a capacity fit in one byte. The new length applies to string cells
  // allocated from here on.
  if (b.sc.token == Tok::IntNumber && b.sc.number >= 1 && b.sc.number <= 255) {
    b.names.stringLength = static_cast<uint16_t>(b.sc.number);
  } else {
    basicError(b.sc, "Zahl zwischen 1 und 255 erwartet");
  }
  nextToken(b.sc);
}

std::string literalText(BasicCompiler& b) {
  std::string s;
  // Stops at control characters too, so a missing closing quote is reported at the line end
  // instead of swallowing the next line. Characters past the 255th are consumed but dropped. The
  // closing quote stays the current token, and the caller steps over it.
  while (b.sc.r.ch >= 32 && b.sc.r.ch != '"') {
    if (s.size() < 255) s += static_cast<char>(b.sc.r.ch);
    readListed(b.sc);
  }
  nextToken(b.sc);
  if (b.sc.token != Tok::Quote) basicError(b.sc, "\" erwartet");
  return s;
}

void compileData(BasicCompiler& b) {
  uint16_t unused = 0;
  auto put = [&](uint8_t x) {
    emitByte(x, b.names.data, unused);
    ++b.names.dataOffset;
  };
  do {
    nextToken(b.sc);
    bool minus = b.sc.token == Tok::Minus;
    if (minus) nextToken(b.sc);
    if (b.sc.token == Tok::IntNumber || b.sc.token == Tok::RealNumber) {
      // Integers are stored in the real format as well, so all numeric constants have the same
      // size.
      TargetReal t = realToTarget(minus ? -b.sc.number : b.sc.number);
      for (uint8_t x : t) put(x);
    } else if (b.sc.token == Tok::Quote && !minus) {
      std::string s = literalText(b);
      // The length byte comes first: "AB" is stored as 2, 65, 66. The limit of 255 in literalText
      // makes the length fit.
      put(static_cast<uint8_t>(s.size()));
      for (char c : s) put(static_cast<uint8_t>(c));
    } else {
      basicError(b.sc, "Konstante erwartet");
    }
    nextToken(b.sc);
  } while (b.sc.token == Tok::Comma && ok(b.sc));
}

bool checkLabelUses(BasicCompiler& b, std::string& message) {
  bool fine = true;
  // Newest first, as the fixups are resolved: the message left is that
  // of the reference nearest to the start of the text.
  for (auto u = b.names.labelUses.rbegin(); u != b.names.labelUses.rend();
       ++u) {
    std::string name = nameOf(b.names.fixups.items[u->fixup]);
    const NameEntry* e = findName(b.names.table, name);
    if (!e) continue;  // resolving reports it
    // Covers only references made before the name was known; labelReference checks the others at
    // once. A GOTO to a name that later became a variable or a DATA label is caught here.
    if (u->restore && e->kind != kKindDataLabel) {
      message = "Name " + name + " ist kein Data-Label";
      fine = false;
    } else if (!u->restore && e->kind != kKindJumpLabel &&
               e->kind != kKindLineNumber) {
      message = "Name " + name + " ist kein Sprungziel";
      fine = false;
    }
  }
  return fine;
}
