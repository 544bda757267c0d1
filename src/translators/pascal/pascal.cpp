// The compiler driver.
#include "translators/pascal/pascal.h"

#include <algorithm>
#include <memory>

#include "shell/current_files.h"
#include "shell/workbench.h"
#include "translators/common/menu_translation.h"
#include "translators/pascal/compiler.h"

namespace {

// The source files of the debug information: the main file (if the text
// came from one) and each include file as it was opened.
void noteSourceFiles(const Compiler& c, const std::string& mainName,
                     DebugInfo& debug) {
  if (!mainName.empty()) debug.files.push_back({1, mainName});
  // Include files count from 2 even when a text in memory has no main file entry, because the
  // scanner gives 1 to the symbols of the main text.
  int n = 2;
  for (const std::string& path : c.sc.includePaths)
    debug.files.push_back({n++, path});
}

// Expects a Compiler that prepare has set up and whose reader already has its text. The keyword
// table must be filled before the first nextSymbol, which looks words up in it.
void compile(Compiler& c, PascalResult& out, const std::string& mainName) {
  PascalScanner& s = c.sc;
  buildKeywordTable(s);
  enterPredefinedTypes(c.st);
  enterPredefinedRoutines(c.st, c.gen.runtime);
  c.routineCounter = 0;
  c.forwards.clear();
  // With a blank as the current character, the first nextSymbol skips it and reads the first real
  // one.
  s.r.ch = ' ';
  resetRecentText(s.r);
  nextSymbol(s);
  if (expect(s, Sym::Program, "PROGRAM")) compileProgram(c);
  // A body removes its entry from forwards, so what remains here was announced but never given a
  // body.
  if (ok(s) && !c.forwards.empty()) error(s, "Forward-Prozedur fehlt");
  out.noError = ok(s);
  if (out.noError) {
    out.image = std::move(c.gen.image);
    out.debug = std::move(c.gen.debug);
    // The file list is added after the move, which would otherwise overwrite it.
    noteSourceFiles(c, mainName, out.debug);
  } else {
    out.errorBlock = s.r.errorBlock;
    out.errorLine = s.r.errorLine;
  }
  freeKeywordTable(s);
  closeSourceFiles(s.r);
}

// Must run before compile, which hands gen.runtime to enterPredefinedRoutines. The image start and
// the emit position gen.loc both begin at o.code.
void prepare(Compiler& c, const PascalOptions& o) {
  newImage(c.gen.image);
  c.gen.image.start = o.code;
  c.gen.loc = o.code;
  c.gen.pending = false;
  c.gen.runtime = o.runtime;
  c.sc.r.screen = o.screen;
  c.sc.r.progress = o.progress;
  c.sc.includeFiles = o.includeFiles;
}

}  // namespace

PascalResult compilePascalFile(const std::string& name,
                               const PascalOptions& o) {
  PascalResult out;
  auto c = std::make_unique<Compiler>();
  prepare(*c, o);
  // opened stays false on this path, and translatePascal turns that into its message about the
  // text file.
  if (!openMainFile(c->sc.r, name)) return out;
  out.opened = true;
  compile(*c, out, name);
  return out;
}

PascalResult compilePascalText(const std::string& text,
                               const PascalOptions& o) {
  PascalResult out;
  auto c = std::make_unique<Compiler>();
  prepare(*c, o);
  startReading(c->sc.r, prepareSourceText(text));
  out.opened = true;
  compile(*c, out, "");
  return out;
}

namespace {

Translation translatePascal(Workbench& wb) {
  PascalOptions o;
  o.code = wb.settings.code;
  o.runtime = wb.settings.runtime;
  o.screen = &wb.console.screen;
  o.progress = progressOf(wb);
  PascalResult r = compilePascalFile(wb.files.textName, o);
  Translation t;
  if (!r.opened) {
    setMessage(t.messages, 3, " Textdatei nicht gefunden");
    return t;
  }
  t.translated = r.noError;
  if (!r.noError) {  // the current code file stays the current one
    t.messages = r.errorBlock;
    // An errorLine of 0 becomes 1 and one above 32767 becomes 32767, so the value fits int16_t.
    t.editLine = static_cast<int16_t>(std::clamp(r.errorLine, 1, 32767));
    return t;
  }
  t.image = std::move(r.image);
  t.debug = std::move(r.debug);
  setMessage(t.messages, 4, "0 Fehler, Codedatei gespeichert");
  setMessage(t.unwritten, 4, "0 Fehler, Codedatei nicht gespeichert");
  return t;
}

}  // namespace

void runPascal(Workbench& wb) {
  runTranslation(wb, "Pascal-Compiler", translatePascal);
}
