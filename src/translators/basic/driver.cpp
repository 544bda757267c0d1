// The compiler driver: the start and end code around the program, the
// DATA area behind it, the label references resolved at the end, and the
// two statements that change where the source comes from, INCLUDE and
// ASSEMBLER.
#include <memory>

#include "platform/files.h"
#include "shell/printer.h"
#include "translators/assembler/assembler.h"
#include "translators/basic/basic.h"
#include "translators/basic/compiler.h"
#include "translators/basic/statements.h"

namespace {

void emitStartCode(BasicCompiler& b) {
  // Save the stack pointer, clear the RAM from the stack down to
  // the DATA pointer, then point that at the DATA area.
  emitCode(b, {Op::STS_EXT, highByte(kSavedStack), lowByte(kSavedStack),
               Op::TSX, Op::DEX, Op::CLR_IDX, 0x00, Op::DEX, Op::CPX_IMM,
               highByte(kDataPointer), lowByte(kDataPointer), Op::BNE, 0xF8,
               Op::LDD_IMM});
  b.names.dataStart = markPosition(b.code.image);
  emitWord(b, 0);
  emitCode(b, {Op::STD_EXT, highByte(kDataPointer), lowByte(kDataPointer)});
}

void placeDataArea(BasicCompiler& b) {
  uint32_t blocks =
      b.names.data.blocks.empty() ? 1 : b.names.data.blocks.size();
  if (b.code.loc < kGapStart &&
      b.code.loc + kBlockSize * blocks > kGapStart - 1u)
    fillToGapEnd(b);
  uint16_t d = b.code.loc;
  patchWord(b.code.image, d, b.names.dataStart);
  for (NameEntry& e : b.names.table.entries)
    if (e.kind == kKindDataLabel) e.value = static_cast<uint16_t>(e.value + d);
  for (uint8_t x : imageBytes(b.names.data)) emit(b, x);
}

std::string summaryLine4(uint16_t nextVariable) {
  return "Monitor-Var: 48     Basic-Var: " + std::to_string(nextVariable - 48) +
         "     freier Stack: " + std::to_string(1023 - int{nextVariable});
}

void compile(BasicCompiler& b, BasicResult& out) {
  buildKeywordTable(b.sc);
  emitStartCode(b);
  beginListingLine(b.sc);
  readListed(b.sc);
  nextToken(b.sc);
  lineNumberAtToken(b);
  while (b.sc.token != Tok::TextEnd && ok(b.sc)) compileStatement(b);
  // A last line without its line end.
  if (b.sc.listing && ok(b.sc) && !b.sc.lineInInclude &&
      b.sc.lineStart < b.sc.r.mainFile.base + b.sc.r.mainFile.bytes.size())
    printListingLine(b.sc);
  emitCode(b, kProgramEnd);
  if (ok(b.sc)) placeDataArea(b);
  closeSourceFiles(b.sc.r);
  out.nextVariable = b.names.nextVariable;
  if (!ok(b.sc)) {
    out.messages = b.sc.r.errorBlock;
    out.errorLine = b.sc.r.errorLine;
    return;
  }
  std::string message;
  bool fine = checkLabelUses(b, message);
  if (fine)
    resolveFixups(b.names.table, b.names.fixups, b.code.image, message, fine);
  if (!fine) {
    setMessage(out.messages, 5, message);
    return;
  }
  if (b.sc.listing && b.sc.printer)
    printSymbolListing(b.names.table, *b.sc.printer);
  addNameRecords(b);
  out.debug = std::move(b.debug);
  out.noError = true;
  setMessage(out.messages, 1,
             "0 Fehler   Codedatei mit " + std::to_string(b.code.image.count) +
                 " Bytes erzeugt");
  if (b.code.image.reachedFE00)
    setMessage(out.messages, 2,
               "   Warnung: Code im verbotenen Bereich $FE00..$FFFF\x07");
  if (b.code.image.wrapped)
    setMessage(out.messages, 3,
               "   Warnung: Code-\x9A"
               "berlauf $FFFF..$0000\x07");
  setMessage(out.messages, 4, summaryLine4(b.names.nextVariable));
  out.image = std::move(b.code.image);
}

std::unique_ptr<BasicCompiler> prepare(const BasicOptions& o) {
  auto b = std::make_unique<BasicCompiler>();
  newImage(b->code.image);
  newImage(b->names.data);
  b->code.image.start = o.code;
  b->code.loc = o.code;
  b->code.runtime = o.runtime;
  b->sc.r.screen = o.screen;
  b->sc.r.progress = o.progress;
  b->sc.printer = o.printer;
  b->sc.codeLoc = &b->code.loc;  // the record stays where it was made
  b->console = o.console;
  b->includeFiles = o.includeFiles;
  return b;
}

void finish(BasicCompiler& b, BasicResult& out) {
  out.names = std::move(b.names.table);
  discardTable(b.sc.keywords);
  discardList(b.names.arrays);
  discardFixups(b.names.fixups);
}

}  // namespace

BasicResult compileBasicFile(const std::string& name, const BasicOptions& o) {
  BasicResult out;
  auto b = prepare(o);
  if (!openMainFile(b->sc.r, name)) return out;
  out.opened = true;
  addSourceFile(*b, 1, name);
  compile(*b, out);
  finish(*b, out);
  return out;
}

BasicResult compileBasicText(const std::string& text, const BasicOptions& o) {
  BasicResult out;
  auto b = prepare(o);
  startReading(b->sc.r, prepareSourceText(text));
  out.opened = true;
  compile(*b, out);
  finish(*b, out);
  return out;
}

void compileInclude(BasicCompiler& b) {
  if (b.sc.r.inInclude) {
    basicError(b.sc, "Keine geschachtelten Includes erlaubt");
    return;
  }
  skipListedBlanks(b.sc);
  if (b.sc.r.ch != '"') {
    basicError(b.sc, " \" erwartet");
    return;
  }
  std::string name;
  for (;;) {
    readListed(b.sc);
    if (b.sc.r.ch == '"') break;
    if (b.sc.r.ch == kCr || b.sc.r.ch == 0) {
      basicError(b.sc, " \" erwartet");
      return;
    }
    if (name.size() < 80) name += static_cast<char>(b.sc.r.ch);
  }
  // The INCLUDE line is listed before the lines of the file.
  if (b.sc.listing) printListingLine(b.sc);
  if (!b.includeFiles || !openIncludeFile(b.sc.r, name)) {
    basicError(b.sc, "Includefile " + name + " nicht gefunden");
    return;
  }
  // The path the file was found by, as the reader tries them.
  addSourceFile(b, 1 + b.sc.r.includesBegun,
                isReadableFile(name) ? name : b.sc.r.mainDir + name);
  if (b.sc.listing && b.sc.printer) printText(*b.sc.printer, "\r\n\n");
  b.sc.r.ch = kLf;
  nextToken(b.sc);
}

void compileAssembler(BasicCompiler& b) {
  nextToken(b.sc);
  if (b.sc.token != Tok::LineEnd) {
    basicError(b.sc, "neue Zeile erwartet");
    return;
  }
  // The block's lines are the Assembler's; the ASSEMBLER line has no
  // code of its own (the block may begin with data that a GOTO passes).
  b.lineMark.due = false;
  uint16_t start = b.code.loc, variables = b.names.nextVariable;
  assembleBlock(AsmMode::basicBlock, b.assemblerEnded, b.sc.listing, b.sc.r,
                b.names.table, b.names.fixups, b.code.image, b.code.loc,
                b.names.nextVariable, {b.sc.printer, b.console});
  b.code.removablePshx = false;
  if (b.names.nextVariable < variables || b.names.nextVariable > kRamEnd)
    basicError(b.sc,
               "Variablenbereich \x81"
               "ber $03FF hinaus");
  bool intoGap = start < kGapEnd && b.code.loc > kGapStart;
  if (b.code.loc != start && (intoGap || b.code.loc < start))
    basicError(b.sc, b.code.loc < start
                         ? "Code-\x9A"
                           "berlauf $FFFF..$0000"
                         : "Code im EEPROM-Bereich $B600..$B7FF");
  if (b.assemblerEnded) {
    b.sc.token = Tok::TextEnd;  // END in the block ends the text
    return;
  }
  nextToken(b.sc);
}
