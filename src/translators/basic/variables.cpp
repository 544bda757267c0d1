// Names of the program: variables and arrays at fixed addresses in the
// internal RAM, jump labels, line numbers, DATA labels; the DIM,
// STRLENGTH and DATA statements.
#include <cmath>

#include "translators/basic/basic_run.h"
#include "translators/common/real_format.h"

namespace {

bool isVariableKind(uint8_t k) {
  return k == Tok::IntName || k == Tok::RealName || k == Tok::StringName;
}

uint16_t cellSize(const BasicRun& b, uint8_t kind) {
  if (kind == Tok::RealName) return 4;
  if (kind == Tok::StringName) return static_cast<uint16_t>(b.stringLength + 1);
  return 2;
}

// Takes `size` bytes of the variable area; they must stay in the
// internal RAM.
uint16_t allocate(BasicRun& b, uint64_t size) {
  uint16_t a = b.nextVariable;
  uint64_t next = b.nextVariable + size;
  if (next > kRamEnd) {
    basicError(b,
               "Variablenbereich \x81"
               "ber $03FF hinaus");
    return a;
  }
  b.nextVariable = static_cast<uint16_t>(next);
  return a;
}

std::string numberName(double v) {
  return std::to_string(static_cast<uint32_t>(v));
}

}  // namespace

BasicVariable findOrCreateVariable(BasicRun& b, const std::string& name,
                                   uint8_t kind) {
  BasicVariable v;
  NameEntry* e = findName(b.names, name);
  if (!e) {
    uint16_t size = cellSize(b, kind);
    v.address = allocate(b, size);
    enterName(b.names, name, kind, v.address);
    if (kind == Tok::StringName)
      b.stringCapacity[name] = static_cast<uint8_t>(size - 1);
  } else if (!isVariableKind(e->kind)) {
    basicError(b, "Name " + name + " ist keine Variable");
    return v;
  } else if (e->kind != kind) {
    // Names of ten or more characters lose their suffix: the first use
    // fixed the type of the cell.
    basicError(b, "Name " + name + " hat schon einen anderen Typ");
    return v;
  } else {
    v.address = e->value;
  }
  v.array = findArray(b.arrays, name);
  if (kind == Tok::StringName) {
    if (v.array) {
      v.capacity = static_cast<uint8_t>(v.array->elementSize - 1);
    } else {
      auto c = b.stringCapacity.find(name);
      v.capacity = c != b.stringCapacity.end() ? c->second : 0;
    }
  }
  return v;
}

uint16_t allocateHidden(BasicRun& b, uint16_t size) {
  return allocate(b, size);
}

void labelReference(BasicRun& b) {
  if (b.token == Tok::IntNumber) {
    b.ident = numberName(b.number);
    b.token = Tok::RealName;
  }
  if (b.token != Tok::RealName) {
    basicError(b, "Labelname erwartet");
    nextToken(b);
    return;
  }
  if (const NameEntry* e = findName(b.names, b.ident)) {
    if (e->kind != kKindJumpLabel && e->kind != kKindLineNumber)
      basicError(b, "Name " + b.ident + " ist kein Sprungziel");
    emitWord(b, e->value);
  } else {
    b.labelUses.push_back({b.fixups.items.size(), false});
    makeFixup(b.fixups, b.ident, b.loc, kFixWord, b.image);
    emitWord(b, 0);
  }
  nextToken(b);
}

void defineLineNumber(BasicRun& b) {
  nextToken(b);
  lineNumberAtToken(b);
}

void lineNumberAtToken(BasicRun& b) {
  if (b.token != Tok::IntNumber) return;
  if (!enterName(b.names, numberName(b.number), kKindLineNumber, b.loc))
    basicError(b, "Zeilennummer doppelt");
  nextToken(b);
}

void defineLabel(BasicRun& b) {
  std::string name = b.ident;
  readListed(b);  // the colon
  nextToken(b);
  if (b.token == Tok::Data) {
    if (!enterName(b.names, name, kKindDataLabel, b.dataOffset))
      basicError(b, "Data-Label bereits belegt");
  } else if (!enterName(b.names, name, kKindJumpLabel, b.loc)) {
    basicError(b, "Label bereits belegt");
  }
}

void compileDim(BasicRun& b) {
  nextToken(b);
  uint8_t kind = b.token;
  if (!isVariableKind(kind)) {
    basicError(b, "Variablenname erwartet");
    return;
  }
  std::string name = b.ident;
  uint16_t size = cellSize(b, kind);
  if (findName(b.names, name)) basicError(b, "Variablenname bereits verwendet");
  nextToken(b);
  if (b.token != Tok::LParen) basicError(b, "( erwartet");
  uint16_t bound[3] = {0, 0, 0};
  int dims = 0;
  do {
    nextToken(b);
    if (b.token != Tok::IntNumber)
      basicError(b, "positive Integer-Zahl erwartet");
    else
      bound[dims] = static_cast<uint16_t>(b.number);
    ++dims;
    nextToken(b);
  } while (b.token == Tok::Comma && dims < 3 && ok(b));
  expectRParen(b);
  if (!ok(b)) return;
  uint64_t bytes = size;
  for (uint16_t x : bound) bytes *= static_cast<uint64_t>(x) + 1;
  uint16_t base = allocate(b, bytes);
  if (!ok(b)) return;
  addArray(b.arrays, name, size, static_cast<uint16_t>(dims), bound[0],
           bound[1], bound[2]);
  enterName(b.names, name, kind, base);
}

void compileStrLength(BasicRun& b) {
  nextToken(b);
  if (b.token == Tok::IntNumber && b.number >= 1 && b.number <= 255) {
    b.stringLength = static_cast<uint16_t>(b.number);
  } else {
    basicError(b, "Zahl zwischen 1 und 255 erwartet");
  }
  nextToken(b);
}

std::string literalText(BasicRun& b) {
  std::string s;
  while (b.r.ch >= 32 && b.r.ch != '"') {
    if (s.size() < 255) s += static_cast<char>(b.r.ch);
    readListed(b);
  }
  nextToken(b);
  if (b.token != Tok::Quote) basicError(b, "\" erwartet");
  return s;
}

void compileData(BasicRun& b) {
  uint16_t unused = 0;
  auto put = [&](uint8_t x) {
    emitByte(x, b.data, unused);
    ++b.dataOffset;
  };
  do {
    nextToken(b);
    bool minus = b.token == Tok::Minus;
    if (minus) nextToken(b);
    if (b.token == Tok::IntNumber || b.token == Tok::RealNumber) {
      TargetReal t = realToTarget(minus ? -b.number : b.number);
      for (uint8_t x : t) put(x);
    } else if (b.token == Tok::Quote && !minus) {
      std::string s = literalText(b);
      put(static_cast<uint8_t>(s.size()));
      for (char c : s) put(static_cast<uint8_t>(c));
    } else {
      basicError(b, "Konstante erwartet");
    }
    nextToken(b);
  } while (b.token == Tok::Comma && ok(b));
}

bool checkLabelUses(BasicRun& b, std::string& message) {
  bool fine = true;
  // Newest first, as the fixups are resolved: the message left is that
  // of the reference nearest to the start of the text.
  for (auto u = b.labelUses.rbegin(); u != b.labelUses.rend(); ++u) {
    std::string name = nameOf(b.fixups.items[u->fixup]);
    const NameEntry* e = findName(b.names, name);
    if (!e) continue;  // resolving reports it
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
