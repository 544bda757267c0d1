// Pseudo-opcodes: data, strings, storage, values, origin, conditional
// assembly, include files, listing control and the end of the text.
#include "platform/files.h"
#include "translators/assembler/operands.h"

namespace {

// The limit stays below 256, so the length that quotedText() puts in front of the text fits in one
// byte.
constexpr size_t kStringLength = 79;

// An inline block works on its compiler's reader, image and location, so the classes that move the
// origin, select lines or switch or end the text are refused there. VARD and VS are refused in
// Pascal blocks only.
bool allowed(const AsmRun& a, AsmClass c) {
  if (a.mode == AsmMode::standalone) return true;
  switch (c) {
    case AsmClass::org:
    case AsmClass::ifPart:
    case AsmClass::elsePart:
    case AsmClass::endifPart:
    case AsmClass::incl:
    case AsmClass::end:
      return false;
    case AsmClass::vard:
    case AsmClass::vs:
      return a.mode != AsmMode::pascalBlock;
    default:
      return true;
  }
}

// Nothing between two commas counts as 0: the list 1,,2 gives the values 1, 0 and 2. A comma at
// the line end is an error, since readOperandInto() then finds no operand. After a failure the
// current character is the line end, which also ends the loop.
void dataList(AsmRun& a, bool words) {
  for (;;) {
    Operand o;
    readOperandInto(a, o);
    // The fixup refers to the current location, so it is made before the value is emitted and
    // moves that location on.
    forwardReference(a, o, words ? kFixWord : kFixDirect);
    if (words)
      emitOperandWord(a, o.value, o.forward);
    else
      emitOperandByte(a, o.value, o.forward);
    if (a.r.ch != ',') break;
    listingBreak(a);
    next(a);
  }
}

// Without a length the characters are emitted as they are read. With one they are collected first,
// because the count goes in front of them; an empty text then gives a single 0 byte.
void quotedText(AsmRun& a, bool withLength) {
  skipBlanks(a);
  if (a.r.ch != '\'') {
    fail(a, "Hochkomma erwartet");
    return;
  }
  next(a);
  std::string text;
  while (a.r.ch != '\'' && a.r.ch != kCr) {
    listingBreak(a);
    if (!withLength) {
      emitCode(a, a.r.ch);
    } else if (text.size() < kStringLength) {
      text.push_back(static_cast<char>(a.r.ch));
    } else {
      fail(a,
           "STR-Text zu lang (h\x94"
           "chstens 79 Zeichen)");
    }
    next(a);
  }
  if (withLength) {
    emitCode(a, static_cast<uint8_t>(text.size()));
    for (char c : text) emitCode(a, static_cast<uint8_t>(c));
  }
  if (a.r.ch == kCr)
    fail(a, "Hochkomma fehlt");
  else
    next(a);
}

// The listing shows a defined value in place of code bytes.
void showValue(AsmRun& a, uint16_t v) {
  if (a.listingOn) a.bytes = hexWord(a.lineAddr) + ":          " + hexWord(v);
}

// An operand that must not name a label defined further down.
uint16_t knownOperand(AsmRun& a, const char* message) {
  // An unknown name counts as 0 in the value returned, so callers carry on after the error and the
  // block loop stops at the end of the line.
  Operand o;
  readOperandInto(a, o);
  if (o.forward) fail(a, message);
  return o.value;
}

constexpr const char* kNoForward = "keine FORWARD-Referenz erlaubt";

}  // namespace

// Runs before processLine() enters the line's label, so EQU, VARD and VS define their name just by
// changing labelValue.
void assemblePseudo(AsmRun& a, const Mnemonic& m) {
  if (!allowed(a, m.cls)) {
    fail(a, "Pseudo-Opcode " + std::string(m.name) + " hier nicht erlaubt");
    return;
  }
  switch (m.cls) {
    case AsmClass::dataBytes:
      dataList(a, false);
      break;
    case AsmClass::dataWords:
      dataList(a, true);
      break;
    case AsmClass::chars:
      quotedText(a, false);
      break;
    case AsmClass::lengthString:
      quotedText(a, true);
      break;
    case AsmClass::space: {
      Operand o;
      readOperandInto(a, o);
      if (o.forward) fail(a, "unbekanntes Label");
      // The storage is filled with $FF bytes, not merely skipped; a size of 0 emits nothing.
      for (unsigned i = 0; i < o.value; ++i) putByte(a, 0xFF);
      break;
    }
    case AsmClass::equ:
      if (!hasLabel(a)) {
        fail(a, "Labelname fehlt");
        break;
      }
      a.labelValue = knownOperand(a, kNoForward);
      showValue(a, a.labelValue);
      break;
    case AsmClass::vard:
      a.vars = knownOperand(a, kNoForward);
      a.labelValue = a.vars;
      showValue(a, a.labelValue);
      break;
    case AsmClass::vs:
      if (!hasLabel(a)) {
        fail(a, "Label erwartet");
        break;
      }
      // The label gets the counter as it was before the size is added: with vars at $2000 and an
      // operand of 2, the label is $2000 and the next VS starts at $2002.
      a.labelValue = a.vars;
      a.vars = static_cast<uint16_t>(a.vars + knownOperand(a, kNoForward));
      showValue(a, a.labelValue);
      break;
    case AsmClass::org: {
      uint16_t v = knownOperand(a, "unbrauchbarer Operand");
      // The image start moves along with the location. A label on this line keeps the address from
      // before, which processLine() took at the line's start.
      a.loc = v;
      a.img.start = v;
      break;
    }
    case AsmClass::ifPart: {
      uint16_t v = knownOperand(a, "unbrauchbarer Operand");
      // IF is also carried out inside a false part, so a nested one is reported there too.
      if (a.insideIf) {
        fail(a, "keine IF-Schachtelung erlaubt");
        break;
      }
      a.insideIf = true;
      a.skipping = v == 0;
      break;
    }
    // In a false part processLine() checks only the first word of a line, so ELSE and ENDIF take
    // effect there only without a label in front.
    case AsmClass::elsePart:
      if (a.insideIf)
        a.skipping = !a.skipping;
      else
        fail(a, "ELSE ohne IF");
      break;
    case AsmClass::endifPart:
      if (a.insideIf)
        a.insideIf = a.skipping = false;
      else
        fail(a, "ENDIF ohne IF");
      break;
    case AsmClass::incl: {
      if (a.r.inInclude) {
        fail(a, "geschachteltes INCL verboten");
        break;
      }
      skipBlanks(a);
      if (a.r.ch == kCr) {
        fail(a, "INCL-Name fehlt");
        break;
      }
      std::string name;
      while (a.r.ch != ' ' && a.r.ch != ';' && a.r.ch != kCr) {
        // Characters past the 80th are dropped but still read, so that reading ends behind the
        // name.
        if (name.size() < 80) name.push_back(static_cast<char>(a.r.ch));
        next(a);
      }
      // Opened now, so that a missing file is reported on its line; read
      // from after this line.
      if (!loadIncludeText(a.r, name, a.includeText)) {
        fail(a, "Includefile nicht gefunden");
        break;
      }
      // Found as written, else beside the main file.
      if (a.out.debug)
        a.includePath = isReadableFile(name) ? name : a.r.mainDir + name;
      // A last line without its line end ends with the include file,
      // instead of running on into the line after INCL.
      const std::string& t = a.includeText;
      if (!t.empty() && t.back() != kCr && t.back() != kLf)
        a.includeText += "\r\n";
      // processLine() switches to the include text once this line is finished, and only if it had
      // no error.
      a.includePending = true;
      break;
    }
    case AsmClass::end:
      a.stop = true;
      break;
    case AsmClass::endass:
      // Ends this block alone, whereas the stop flag set by END is the caller's own.
      if (a.mode != AsmMode::standalone) a.blockEnd = true;
      break;
    case AsmClass::listp:
      // Acts on the current line already: processLine() tests the switch again before printing, so
      // a LISTP line is listed and a NOLIST line is not.
      a.listingOn = true;
      break;
    case AsmClass::nolist:
      a.listingOn = false;
      break;
    case AsmClass::page:
      // print() puts the form feed in front of the next line printed, which is this one.
      if (a.listingOn) a.formFeed = true;
      break;
    default:
      break;
  }
}
