// The line structure: label, mnemonic, operand and comment; the listing
// line; and the block loop that the standalone run and the compilers'
// inline blocks share.
#include "platform/console.h"
#include "shell/printer.h"
#include "translators/assembler/asm_run.h"

namespace {

bool endsWord(uint8_t c) { return c == ' ' || c == ';' || c == kCr; }

// The current character and the following ones up to a blank, a ";" or
// the line end, in upper case.
void readWord(AsmRun& a, std::string& word) {
  word.clear();
  while (!endsWord(a.r.ch)) {
    word.push_back(static_cast<char>(upper(a.r.ch)));
    next(a);
  }
}

// The rest of the line, from the current character on, as the comment.
void restIsComment(AsmRun& a, bool firstUpper) {
  bool first = true;
  while (a.r.ch != kCr) {
    if (a.listingOn && a.comment.size() < kCommentLength)
      a.comment.push_back(
          static_cast<char>(first && firstUpper ? upper(a.r.ch) : a.r.ch));
    first = false;
    next(a);
  }
}

void print(AsmRun& a, std::string line) {
  if (!a.out.printer) return;
  if (a.formFeed) {
    line.insert(line.begin(), '\f');
    a.formFeed = false;
  }
  printLine(*a.out.printer, line);
}

void padTo(std::string& s, size_t n) {
  if (s.size() < n) s.resize(n, ' ');
}

void printListingLine(AsmRun& a) {
  std::string s = a.bytes;
  s.resize(21, ' ');
  s += a.label;
  padTo(s, 32);
  s += a.mnemonic;
  padTo(s, 38);
  size_t b = a.operandText.find_first_not_of(' ');
  if (b != std::string::npos) s += a.operandText.substr(b) + ' ';
  padTo(s, 48);
  s += a.comment;
  print(a, s);
}

bool isConditional(const Mnemonic& m) {
  return m.cls == AsmClass::ifPart || m.cls == AsmClass::elsePart ||
         m.cls == AsmClass::endifPart;
}

void processLine(AsmRun& a) {
  a.lineAddr = a.labelValue = a.loc;
  a.label.clear();
  a.mnemonic.clear();
  a.operandText.clear();
  a.comment.clear();
  a.bytes.clear();
  a.yPrebyte = 0x18;
  if (a.listingOn) a.bytes = hexWord(a.loc) + ": ";
  bool skipped = a.skipping;
  next(a);
  while (a.r.ch == ' ' || a.r.ch == kLf) next(a);
  uint8_t c = upper(a.r.ch);
  if (c == ';' || c == '*') {
    restIsComment(a, false);
  } else if (c != kCr) {
    std::string word;
    readWord(a, word);
    const Mnemonic* m = findMnemonic(word);
    if (skipped && !(m && isConditional(*m))) {
      // Inside the false part of an IF only IF, ELSE and ENDIF act.
      a.comment = word;
      restIsComment(a, false);
      m = nullptr;
    } else if (!m) {
      a.label = word.substr(0, kNameLength);
      skipBlanks(a);
      if (a.r.ch == ';' || a.r.ch == '*') {
        restIsComment(a, false);
      } else if (a.r.ch != kCr) {
        readWord(a, word);
        m = findMnemonic(word);
        if (!m) fail(a, "unbekannte Anweisung");
      }
    }
    if (m) {
      a.mnemonic = word;
      a.capture = a.listingOn;
      assembleInstruction(a, *m);
      a.capture = false;
      if (a.r.ch != kCr) {
        next(a);
        skipBlanks(a);
        restIsComment(a, true);
      }
    }
  }
  if (!skipped && !a.label.empty()) {
    if (findName(a.labels, a.label))
      fail(a, "Label " + a.label + " bereits deklariert");
    else
      enterName(a.labels, a.label, kKindLabel, a.labelValue);
  }
  if (a.listingOn) {
    printListingLine(a);
    if (a.out.console && keyWaiting(*a.out.console) &&
        readKey(*a.out.console) == Key::Esc)
      fail(a, "Assembler mit ESC abgebrochen");
  }
  if (a.includePending) {
    a.includePending = false;
    if (a.r.noError) {
      beginInclude(a.r, std::move(a.includeText));
      // An INCL on the last line without a line end still reads the file.
      if (a.textEnded) a.stop = a.textEnded = false;
    }
    a.includeText.clear();
  }
}

}  // namespace

void listingBreak(AsmRun& a) {
  if (!a.listingOn || a.bytes.size() < 20) return;
  print(a, a.bytes);
  a.bytes = hexWord(a.loc) + ": ";
}

void assembleBlock(AsmMode mode, bool& stop, bool& listingOn,
                   SourceReader& reader, NameTable& labels, FixupList& fixups,
                   CodeImage& image, uint16_t& loc, uint16_t& varCounter,
                   const AsmOutput& out) {
  AsmRun a{mode,   stop,  listingOn, reader,     labels,
           fixups, image, loc,       varCounter, out};
  while (reader.noError && !stop && !a.blockEnd) processLine(a);
}
