// The line structure: label, mnemonic, operand and comment; the listing
// line; and the block loop that the standalone run and the compilers'
// inline blocks share.
#include <algorithm>
#include <cstring>

#include "image/debug_info.h"
#include "platform/console.h"
#include "shell/printer.h"
#include "translators/assembler/asm_run.h"

namespace {

// A word of the line: the mnemonic it names, else its first characters
// as the name table packs them (a label keeps 9).
struct Word {
  const Mnemonic* mnemonic = nullptr;
  NameKey key;  // only for a word that is no mnemonic
  size_t length = 0;
  std::string kept() const {
    return mnemonic ? std::string(mnemonic->name) : nameText(key);
  }
};

// Characters that end a word: the blank, ";", the line end and 0.
struct WordEndTable {
  bool of[256];
  constexpr WordEndTable() : of() {
    for (int c = 0; c < 256; ++c)
      of[c] = c == ' ' || c == ';' || c == kCr || c == 0;
  }
};
constexpr WordEndTable kWordEnd;

// The first line end ahead, or the end of the text ahead (its 0).
const uint8_t* lineEndAhead(const Ahead& t) {
  const void* cr = std::memchr(t.at, kCr, static_cast<size_t>(t.end - t.at));
  return cr ? static_cast<const uint8_t*>(cr) : t.end;
}

// The current character and the following ones up to a blank, a ";" or
// the line end.
[[gnu::always_inline]] inline void readWord(AsmRun& a, Word& w) {
  Ahead t = ahead(a);
  const uint8_t* s = here(t);
  const uint8_t* q = s + 1;
  while (!kWordEnd.of[*q]) ++q;
  w.length = static_cast<size_t>(q - s);
  w.mnemonic = w.length <= 6
                   ? findMnemonicKey(mnemonicKey(
                         {reinterpret_cast<const char*>(s), w.length}))
                   : nullptr;
  // Packed now: reading on may end an include text and free it.
  if (!w.mnemonic) w.key = wordKey(s, w.length);
  advanceTo(a, t, q);
}

// The rest of the line, from the current character on, as the comment.
void restIsComment(AsmRun& a, bool firstUpper) {
  if (a.r.ch == kCr) return;
  Ahead t = ahead(a);
  const uint8_t* s = here(t);
  const uint8_t* lineEnd = lineEndAhead(t);
  if (a.listingOn) {
    size_t n = static_cast<size_t>(lineEnd - s);
    a.comment.assign(reinterpret_cast<const char*>(s),
                     n < kCommentLength ? n : kCommentLength);
    if (firstUpper) a.comment[0] = asciiUpper(a.comment[0]);
  }
  advanceTo(a, t, lineEnd);
}

// The characters consumed since `from` (the position of the character
// that was current then), for the listing.
void takeOperandText(AsmRun& a, const uint8_t* from) {
  if (!from || !a.r.noError) return;
  const uint8_t* to = a.textEnded ? ahead(a).at : here(ahead(a));
  if (to <= from) return;
  size_t n = static_cast<size_t>(to - from);
  a.operandText.assign(reinterpret_cast<const char*>(from),
                       n < kOperandTextLength ? n : kOperandTextLength);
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
  if (hasLabel(a)) s += nameText(a.label);
  padTo(s, 32);
  s += a.mnemonic;
  padTo(s, 38);
  size_t b = a.operandText.find_first_not_of(' ');
  if (b != std::string::npos) s += a.operandText.substr(b) + ' ';
  padTo(s, 48);
  s += a.comment;
  print(a, s);
}

// The first position from q on that holds neither a blank nor a line
// feed.
const uint8_t* skipBlanksAndLineFeeds(const uint8_t* q) {
  while (*q == ' ' || *q == kLf) ++q;
  return q;
}

bool isConditional(const Mnemonic& m) {
  return m.cls == AsmClass::ifPart || m.cls == AsmClass::elsePart ||
         m.cls == AsmClass::endifPart;
}

void processLine(AsmRun& a) {
  a.lineAddr = a.labelValue = a.loc;
  a.label = NameKey{};
  if (a.listingOn || !a.bytes.empty()) {  // the listing's texts
    a.mnemonic.clear();
    a.operandText.clear();
    a.comment.clear();
    a.bytes.clear();
  }
  a.yPrebyte = kPage2Prebyte;
  if (a.listingOn) a.bytes = hexWord(a.loc) + ": ";
  bool skipped = a.skipping;
  // The first character and the blanks and line feeds in front of the
  // first word, those in the text passed over at once (the loop goes
  // round only where the end of an include text led on into the main
  // text).
  do {
    Ahead t = ahead(a);
    advanceTo(a, t, skipBlanksAndLineFeeds(t.at));
  } while (a.r.ch == ' ' || a.r.ch == kLf);
  int line = currentLine(a.r);
  bool instruction = false;  // the line's code begins with one
  uint8_t c = a.r.ch;
  if (c == ';' || c == '*') {
    restIsComment(a, false);
  } else if (c != kCr) {
    Word word;
    readWord(a, word);
    const Mnemonic* m = word.mnemonic;
    if (skipped && !(m && isConditional(*m))) {
      // Inside the false part of an IF only IF, ELSE and ENDIF act.
      skipBlanks(a);
      restIsComment(a, false);
      if (a.listingOn) a.comment = std::string(word.kept()) + ' ' + a.comment;
      m = nullptr;
    } else if (!m) {
      a.label = word.key;  // entered at the end of the line
      skipBlanks(a);
      if (a.r.ch == ';' || a.r.ch == '*') {
        restIsComment(a, false);
      } else if (a.r.ch != kCr) {
        readWord(a, word);
        m = word.mnemonic;
        if (!m) fail(a, "unbekannte Anweisung");
      }
    }
    if (m) {
      const uint8_t* from =
          a.r.ch != kCr && a.listingOn ? here(ahead(a)) : nullptr;
      if (!emitWithoutOperand(a, *m)) assembleInstruction(a, *m);
      instruction = m->cls < AsmClass::dataBytes;  // not a pseudo-opcode
      if (a.listingOn) takeOperandText(a, from);
      if (a.listingOn) a.mnemonic = m->name;
      if (a.r.ch != kCr && !a.listingOn) {
        // What follows the operand is not looked at: on to the line end.
        Ahead t = ahead(a);
        advanceTo(a, t, lineEndAhead(t));
      } else if (a.r.ch != kCr) {
        // The character after the operand goes, and the blanks after it;
        // the rest is the listing's comment.
        Ahead t = ahead(a);
        const uint8_t* q = t.at;
        while (*q == ' ') ++q;
        advanceTo(a, t, q);
        skipBlanks(a);
        restIsComment(a, true);
      }
    }
  }
  if (!skipped && hasLabel(a)) {
    if (!enterName(a.labels, a.label, kKindLabel, a.labelValue))
      fail(a, "Label " + nameText(a.label) + " bereits deklariert");
  }
  if (a.out.debug && instruction && a.loc != a.lineAddr)
    addLine(*a.out.debug, a.out.debugFile, line, a.lineAddr);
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

void fail(AsmRun& a, std::string_view message) {
  reportError(a.r, message);
  a.r.ch = kCr;
}

void textEnd(AsmRun& a) {
  a.r.ch = kCr;
  a.stop = true;
  a.textEnded = true;
}

void printFullByteText(AsmRun& a) {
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
  loc = a.loc;
  listingOn = a.listingOn;
}
