// ASSEMBLER … ENDASS: the lines between are assembled into the program's
// code, with the Pascal names visible at this point as labels.
#include "translators/assembler/assembler.h"
#include "translators/common/fixups.h"
#include "translators/common/name_table.h"
#include "translators/pascal/compiler.h"

namespace {

// Every name the block may use, innermost first, with its distance from
// the address TSX gives here (variables, the function result) or its
// value (constants).
void blockNames(const Compiler& c, int depth, NameTable& names) {
  int slot = c.currentSlot;
  bool inMain = slot == 0;
  for (const Ident* e = c.st.head; e; e = e->next) {
    if (e->name.empty()) continue;
    switch (e->kind) {
      case Kind::Variable:
        if (e->name.size() > 9) break;
        if (e->slot == slot)
          enterName(
              names, e->name, kKindLabel,
              static_cast<uint16_t>(e->offset + depth + (inMain ? 0 : 4)));
        else if (e->slot == 0)
          enterName(names, e->name, kKindLabel,
                    static_cast<uint16_t>(e->offset + depth));
        break;
      case Kind::Function:
        if (e->name.size() <= 9 && e->slot == slot)
          enterName(names, e->name, kKindLabel,
                    static_cast<uint16_t>(e->frameSize + 4 + depth));
        break;
      case Kind::Constant:
        if (e->name.size() <= 8)
          enterName(names, e->name, kKindLabel,
                    static_cast<uint16_t>(e->value));
        break;
      default:
        break;
    }
  }
}

}  // namespace

void inlineAssembler(Compiler& c, int depth) {
  SourceReader& r = c.sc.r;
  settle(c.gen);
  // The block may begin with data: no line of it gets a start here.
  dropLineMark(c.gen);
  NameTable names;
  blockNames(c, depth, names);
  while (r.ch == ' ' && r.noError) readChar(r);
  if (r.ch != kCr) {
    error(c.sc, "neue Zeile erwartet");
    return;
  }
  bool stop = false, listing = false;
  FixupList fixups;
  uint16_t vars = 0;
  // Each line of the block whose code begins with an instruction gets its
  // line record (data lines never: a breakpoint there would be lost).
  AsmOutput out;
  out.debug = &c.gen.debug;
  assembleBlock(AsmMode::pascalBlock, stop, listing, r, names, fixups,
                c.gen.image, c.gen.loc, vars, out);
  if (r.noError) {
    std::string message;
    bool fine = true;
    if (!resolveFixups(names, fixups, c.gen.image, message, fine))
      error(c.sc, message);
  }
  c.sc.sym = Sym::Semicolon;
  r.ch = ' ';
}
