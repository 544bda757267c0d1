#include "tools/srecconv/srec_conversion.h"

#include <string>

#include "platform/ascii.h"
#include "tools/srecconv/dialogue.h"

namespace {

struct Reader {
  FILE* in;
  Dialogue& d;
  int line = 1;
  bool afterCr = false;
  bool digitsFailed = false;  // a non-hex character ended the conversion
  unsigned sum = 0;           // of the bytes of the current record
};

// The next character (echoed), or EOF.
int nextChar(Reader& r) {
  int c = std::fgetc(r.in);
  if (c == EOF) return c;
  echoChar(r.d, static_cast<uint8_t>(c));
  bool wasCr = r.afterCr;
  r.afterCr = c == '\r';
  if (c == '\r' || (c == '\n' && !wasCr)) ++r.line;
  return c;
}

int hexDigit(Reader& r) {
  if (r.digitsFailed) return 0;
  int c = nextChar(r);
  // The digits of a record are capitals: a small letter ends it.
  if (c != EOF && !(c >= 'a' && c <= 'f')) {
    int d = hexDigitValue(static_cast<uint8_t>(c));
    if (d >= 0) return d;
  }
  r.digitsFailed = true;
  return 0;
}

uint8_t hexByte(Reader& r) {
  int high = hexDigit(r);
  int low = hexDigit(r);
  uint8_t b = static_cast<uint8_t>(high << 4 | low);
  r.sum += b;
  return b;
}

void message(Reader& r, const char* text) {
  sayLine(r.d);
  say(r.d, text);
  sayLine(r.d, "\a");
}

void damaged(Reader& r, SrecConversion& cv, RecordDamage damage, int line) {
  cv.damage = damage;
  cv.damagedLine = line;
  std::string text = "Fehlerhafter S-Record in Zeile " + std::to_string(line);
  text += damage == RecordDamage::BadChecksum ? ": Pr\x81"
                                                "fsumme falsch"
                                              : ": unerlaubtes Zeichen";
  message(r, text.c_str());
}

// A data record after its type digit; returns whether the conversion
// goes on.
bool dataRecord(Reader& r, SrecConversion& cv, int addressSize, int line) {
  r.sum = 0;
  int k = hexByte(r);
  uint32_t address = 0;
  for (int i = 0; i < addressSize; ++i) address = address << 8 | hexByte(r);
  if (!cv.seenData) {
    cv.seenData = true;
    cv.start = cv.expected = address;
  }
  bool goOn = true;
  if (address != cv.expected) {
    message(r, "Die S-Recorddatei enth\x84lt keinen zusammenh\x84ngenden Code");
    cv.gap = true;
    goOn = false;
  }
  for (int i = 0; i < k - addressSize - 1; ++i) {
    cv.data.push_back(hexByte(r));
    ++cv.count;
    ++cv.expected;
  }
  hexByte(r);  // the checksum
  if (r.digitsFailed) {
    damaged(r, cv, RecordDamage::BadCharacter, line);
    return false;
  }
  if ((r.sum & 0xFF) != 0xFF) {
    damaged(r, cv, RecordDamage::BadChecksum, line);
    return false;
  }
  return goOn;
}

}  // namespace

SrecConversion convertSrecords(FILE* in, Dialogue& d) {
  SrecConversion cv;
  Reader r{in, d};
  for (;;) {
    int c = nextChar(r);
    if (c == EOF) break;
    if (c < 'A' || c > 'z') continue;  // not a letter
    if (c != 'S') break;
    int line = r.line;
    int type = nextChar(r);
    if (type == '0') {
      do c = nextChar(r);
      while (c != EOF && c > 31);
      continue;
    }
    if (type < '1' || type > '3') break;
    if (!dataRecord(r, cv, type - '0' + 1, line)) break;
  }
  return cv;
}
