// The line structure: label, mnemonic, operand and comment; the listing
// line; and the block loop that the standalone run and the compilers'
// inline blocks share.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/console.h"
#include "shell/printer.h"
#include "translators/assembler/asm_run.h"
#include "translators/assembler/text_scan.h"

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

// The characters at s that end a word (see kWordEnd).
unsigned wordEndBits(const uint8_t* s) {
  Chars16 c = sixteenChars(s);
  return bitsOf(reinterpret_cast<Chars16>((c == ' ') | (c == ';') | (c == kCr) |
                                          (c == 0)));
}

// The first line end from s on, or the end of the text.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
const uint8_t*
lineEndFrom(const uint8_t* s, const uint8_t* textEnd) {
  using Chars32 = uint8_t __attribute__((vector_size(32)));
  using Words32 = uint64_t __attribute__((vector_size(32)));
  for (; textEnd - s >= 32; s += 32) {
    Chars32 c;
    std::memcpy(&c, s, 32);
    Words32 cr = reinterpret_cast<Words32>(c == kCr);
    if (cr[0] | cr[1] | cr[2] | cr[3]) break;
  }
  for (; textEnd - s >= 16; s += 16)
    if (unsigned bits =
            bitsOf(reinterpret_cast<Chars16>(sixteenChars(s) == kCr)))
      return s + __builtin_ctz(bits);
  const void* cr = std::memchr(s, kCr, static_cast<size_t>(textEnd - s));
  return cr ? static_cast<const uint8_t*>(cr) : textEnd;
}

// The mnemonic key of the first n characters at s (n at most 6; see
// findMnemonicKey). Eight are read at once when the text goes on far
// enough.
uint64_t mnemonicKey(const uint8_t* s, size_t n, bool eightReadable) {
  uint64_t key = 0;
  if (eightReadable) {
    std::memcpy(&key, s, 8);
    if constexpr (std::endian::native == std::endian::big)
      key = __builtin_bswap64(key);
    key |= 0x2020202020202020ull;
  } else {
    for (size_t i = 0; i < n; ++i)
      key |= static_cast<uint64_t>(s[i] | 0x20) << (8 * i);
  }
  return key & ((uint64_t{1} << (8 * n)) - 1);
}

// The current character and the following ones up to a blank, a ";" or
// the line end.
[[gnu::always_inline]] inline void readWord(AsmRun& a, Word& w) {
  const uint8_t* s = here(a);
  const uint8_t* q = s;
  bool sixteenReadable = a.textEnd - s >= 16;
  unsigned ends = sixteenReadable ? wordEndBits(s) : 0;
  if (ends) {
    q = s + __builtin_ctz(ends);
  } else {
    if (sixteenReadable) q = s + 16;
    while (!kWordEnd.of[*q]) ++q;
  }
  w.length = static_cast<size_t>(q - s);
  w.mnemonic = w.length <= 6
                   ? findMnemonicKey(mnemonicKey(s, w.length, sixteenReadable))
                   : nullptr;
  // Packed now: reading on may end an include text and free it.
  if (!w.mnemonic) w.key = wordKey(s, w.length, sixteenReadable);
  advanceTo(a, q);
}

// The rest of the line, from the current character on, as the comment.
void restIsComment(AsmRun& a, bool firstUpper) {
  if (a.ch == kCr) return;
  const uint8_t* s = here(a);
  const uint8_t* lineEnd = lineEndFrom(s, a.textEnd);
  if (a.listingOn) {
    size_t n = static_cast<size_t>(lineEnd - s);
    a.comment.assign(reinterpret_cast<const char*>(s),
                     n < kCommentLength ? n : kCommentLength);
    if (firstUpper) a.comment[0] = asciiUpper(a.comment[0]);
  }
  advanceTo(a, lineEnd);
}

// The characters consumed since `from` (the position of the character
// that was current then), for the listing.
void takeOperandText(AsmRun& a, const uint8_t* from) {
  if (!from || !a.r.noError) return;
  const uint8_t* to = a.textEnded ? a.p : a.p - 1;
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
  a.yPrebyte = 0x18;
  if (a.listingOn) a.bytes = hexWord(a.loc) + ": ";
  bool skipped = a.skipping;
  // The first character and the blanks and line feeds in front of the
  // first word, those in the text passed over at once (the loop goes
  // round only where the end of an include text led on into the main
  // text).
  advanceTo(a, skipBlanksAndLineFeeds(a.p));
  while (a.ch == ' ' || a.ch == kLf) advanceTo(a, skipBlanksAndLineFeeds(a.p));
  uint8_t c = static_cast<uint8_t>(a.ch);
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
      if (a.ch == ';' || a.ch == '*') {
        restIsComment(a, false);
      } else if (a.ch != kCr) {
        readWord(a, word);
        m = word.mnemonic;
        if (!m) fail(a, "unbekannte Anweisung");
      }
    }
    if (m) {
      const uint8_t* from = a.ch != kCr && a.listingOn ? here(a) : nullptr;
      if (!emitWithoutOperand(a, *m)) assembleInstruction(a, *m);
      if (a.listingOn) takeOperandText(a, from);
      if (a.listingOn) a.mnemonic = m->name;
      if (a.ch != kCr && !a.listingOn) {
        // What follows the operand is not looked at: on to the line end.
        advanceTo(a, lineEndFrom(here(a), a.textEnd));
      } else if (a.ch != kCr) {
        // The character after the operand goes, and the blanks after it;
        // the rest is the listing's comment.
        const uint8_t* q = a.p;
        while (*q == ' ') ++q;
        advanceTo(a, q);
        skipBlanks(a);
        restIsComment(a, true);
      }
    }
  }
  if (!skipped && hasLabel(a)) {
    if (enterName(a.labels, a.label, kKindLabel, a.labelValue))
      rememberName(a, a.labels.entries.back());
    else
      fail(a, "Label " + nameText(a.label) + " bereits deklariert");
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
      syncReader(a);
      beginInclude(a.r, std::move(a.includeText));
      mirrorReader(a);
      // An INCL on the last line without a line end still reads the file.
      if (a.textEnded) a.stop = a.textEnded = false;
    }
    a.includeText.clear();
  }
}

}  // namespace

void mirrorReader(AsmRun& a) {
  SourceReader& r = a.r;
  a.text = r.inInclude ? &r.includeFile : &r.mainFile;
  if (!r.noError) {
    static const uint8_t stopped = 0;
    a.p = a.textEnd = &stopped;
    return;
  }
  const uint8_t* data = reinterpret_cast<const uint8_t*>(a.text->bytes.data());
  a.textEnd = data + a.text->bytes.size();
  a.p = data + a.text->pos;
}

void fail(AsmRun& a, std::string_view message) {
  syncReader(a);
  reportError(a.r, message);
  mirrorReader(a);
  a.ch = kCr;
}

void syncReader(AsmRun& a) {
  if (a.text && a.r.noError)
    a.text->pos = static_cast<size_t>(
        a.p - reinterpret_cast<const uint8_t*>(a.text->bytes.data()));
  a.r.ch = static_cast<uint8_t>(a.ch);
}

void nextSlow(AsmRun& a) {
  if (*a.p == kCr) {
    takeLineEnd(a, a.p);
    return;
  }
  syncReader(a);
  readChar(a.r);
  if (a.r.ch == 0) {
    a.r.ch = kCr;
    a.stop = true;
    a.textEnded = true;
  }
  a.ch = a.r.ch;
  mirrorReader(a);
}

void syncImage(AsmRun& a) {
  CodeImage& img = a.img;
  if (!a.code) return;
  int n = static_cast<int>(a.code - (img.blocks.back().data() + img.used));
  img.used += n;
  img.count += static_cast<uint32_t>(n);
}

void putByteSlow(AsmRun& a, uint8_t b) {
  CodeImage& img = a.img;
  syncImage(a);
  emitByte(b, img, a.loc);
  int left = kBlockSize - img.used;
  int toWatched = 0;
  uint16_t loc = a.loc;
  if (!img.afterFFFF && loc != 0) {
    toWatched = loc < 0xFE00 ? 0xFE00 - loc : 0xFFFF - loc;
    if (loc == 0xFE00 || loc == 0xFFFF) toWatched = 0;
  }
  a.code = img.blocks.back().data() + img.used;
  a.codeEnd = a.code + (left < toWatched ? left : toWatched);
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
  a.ch = reader.ch;
  mirrorReader(a);
  while (reader.noError && !stop && !a.blockEnd) processLine(a);
  syncReader(a);
  syncImage(a);
  loc = a.loc;
  listingOn = a.listingOn;
}
