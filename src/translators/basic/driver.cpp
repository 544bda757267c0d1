// The compiler driver: the start and end code around the program, the
// DATA area behind it, the label references resolved at the end, and the
// two statements that change where the source comes from, INCLUDE and
// ASSEMBLER.
#include <memory>

#include "shell/printer.h"
#include "translators/assembler/assembler.h"
#include "translators/basic/basic.h"
#include "translators/basic/basic_run.h"

namespace {

void emitStartCode(BasicRun& b) {
  emitCode(b, {Op::STS_EXT, 0x00, 0x40, Op::TSX, Op::DEX, Op::CLR_IDX, 0x00,
               Op::DEX, Op::CPX_IMM, 0x00, 0x42, Op::BNE, 0xF8, Op::LDD_IMM});
  b.dataStart = markPosition(b.image);
  emitWord(b, 0);
  emitCode(b, {Op::STD_EXT, 0x00, 0x42});
}

void placeDataArea(BasicRun& b) {
  uint32_t blocks = b.data.blocks.empty() ? 1 : b.data.blocks.size();
  if (b.loc < kGapStart && b.loc + kBlockSize * blocks > kGapStart - 1u)
    fillToGapEnd(b);
  uint16_t d = b.loc;
  patchWord(b.image, d, b.dataStart);
  for (NameEntry& e : b.names.entries)
    if (e.kind == kKindDataLabel) e.value = static_cast<uint16_t>(e.value + d);
  for (uint8_t x : imageBytes(b.data)) emit(b, x);
}

std::string summaryLine4(uint16_t nextVariable) {
  return "Monitor-Var: 48     Basic-Var: " + std::to_string(nextVariable - 48) +
         "     freier Stack: " + std::to_string(1023 - int{nextVariable});
}

void compile(BasicRun& b, BasicResult& out) {
  buildKeywordTable(b);
  emitStartCode(b);
  beginListingLine(b);
  readListed(b);
  nextToken(b);
  lineNumberAtToken(b);
  while (b.token != Tok::TextEnd && ok(b)) compileStatement(b);
  // A last line without its line end.
  if (b.listing && ok(b) && !b.lineInInclude &&
      b.lineStart < b.r.mainFile.base + b.r.mainFile.bytes.size())
    printListingLine(b);
  emitCode(b, {Op::LDS_EXT, 0x00, 0x40, Op::TROFF, Op::RTS});
  if (ok(b)) placeDataArea(b);
  closeSourceFiles(b.r);
  out.nextVariable = b.nextVariable;
  if (!ok(b)) {
    out.messages = b.r.errorBlock;
    out.errorLine = b.r.errorLine;
    return;
  }
  std::string message;
  bool fine = checkLabelUses(b, message);
  if (fine) resolveFixups(b.names, b.fixups, b.image, message, fine);
  if (!fine) {
    setMessage(out.messages, 5, message);
    return;
  }
  if (b.listing && b.printer) printSymbolListing(b.names, *b.printer);
  out.noError = true;
  setMessage(out.messages, 1,
             "0 Fehler   Codedatei mit " + std::to_string(b.image.count) +
                 " Bytes erzeugt");
  if (b.image.reachedFE00)
    setMessage(out.messages, 2,
               "   Warnung: Code im verbotenen Bereich $FE00..$FFFF\x07");
  if (b.image.wrapped)
    setMessage(out.messages, 3,
               "   Warnung: Code-\x9A"
               "berlauf $FFFF..$0000\x07");
  setMessage(out.messages, 4, summaryLine4(b.nextVariable));
  out.image = std::move(b.image);
}

std::unique_ptr<BasicRun> prepare(const BasicOptions& o) {
  auto b = std::make_unique<BasicRun>();
  newImage(b->image);
  newImage(b->data);
  b->image.start = o.code;
  b->loc = o.code;
  b->runtime = o.runtime;
  b->r.screen = o.screen;
  b->r.progress = o.progress;
  b->printer = o.printer;
  b->console = o.console;
  b->includeFiles = o.includeFiles;
  return b;
}

void finish(BasicRun& b, BasicResult& out) {
  out.names = std::move(b.names);
  discardTable(b.keywords);
  discardList(b.arrays);
  discardFixups(b.fixups);
}

}  // namespace

BasicResult compileBasicFile(const std::string& name, const BasicOptions& o) {
  BasicResult out;
  auto b = prepare(o);
  if (!openMainFile(b->r, name)) return out;
  out.opened = true;
  compile(*b, out);
  finish(*b, out);
  return out;
}

BasicResult compileBasicText(const std::string& text, const BasicOptions& o) {
  BasicResult out;
  auto b = prepare(o);
  startReading(b->r, prepareSourceText(text));
  out.opened = true;
  compile(*b, out);
  finish(*b, out);
  return out;
}

void compileInclude(BasicRun& b) {
  if (b.r.inInclude) {
    basicError(b, "Keine geschachtelten Includes erlaubt");
    return;
  }
  skipListedBlanks(b);
  if (b.r.ch != '"') {
    basicError(b, " \" erwartet");
    return;
  }
  std::string name;
  for (;;) {
    readListed(b);
    if (b.r.ch == '"') break;
    if (b.r.ch == kCr || b.r.ch == 0) {
      basicError(b, " \" erwartet");
      return;
    }
    if (name.size() < 80) name += static_cast<char>(b.r.ch);
  }
  // The INCLUDE line is listed before the lines of the file.
  if (b.listing) printListingLine(b);
  if (!b.includeFiles || !openIncludeFile(b.r, name)) {
    basicError(b, "Includefile " + name + " nicht gefunden");
    return;
  }
  if (b.listing && b.printer) printText(*b.printer, "\r\n\n");
  b.r.ch = kLf;
  nextToken(b);
}

void compileAssembler(BasicRun& b) {
  nextToken(b);
  if (b.token != Tok::LineEnd) {
    basicError(b, "neue Zeile erwartet");
    return;
  }
  uint16_t start = b.loc, variables = b.nextVariable;
  assembleBlock(AsmMode::basicBlock, b.assemblerEnded, b.listing, b.r, b.names,
                b.fixups, b.image, b.loc, b.nextVariable,
                {b.printer, b.console});
  b.removablePshx = false;
  if (b.nextVariable < variables || b.nextVariable > kRamEnd)
    basicError(b,
               "Variablenbereich \x81"
               "ber $03FF hinaus");
  bool intoGap = start < kGapEnd && b.loc > kGapStart;
  if (b.loc != start && (intoGap || b.loc < start))
    basicError(b, b.loc < start ? "Code-\x9A"
                                  "berlauf $FFFF..$0000"
                                : "Code im EEPROM-Bereich $B600..$B7FF");
  if (b.assemblerEnded) {
    b.token = Tok::TextEnd;  // END in the block ends the text
    return;
  }
  nextToken(b);
}
