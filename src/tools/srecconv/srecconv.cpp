#include "tools/srecconv/srecconv.h"

#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "platform/files.h"
#include "tools/srecconv/dialogue.h"
#include "tools/srecconv/dral_file.h"
#include "tools/srecconv/srec_conversion.h"

namespace {

int finish(Dialogue& d, int exitCode) {
  sayLine(d);
  sayLine(d, "RETURN..");
  askLine(d, 80);
  return exitCode;
}

int fail(Dialogue& d, const std::string& text) {
  sayLine(d);
  sayLine(d, text + "\a");
  return finish(d, 1);
}

}  // namespace

int runSrecconv(Dialogue& d) {
  clearDialogue(d);
  sayLine(d, "***** Konvertieren von Motorola S-Records in DRAL Datei *****");
  sayLine(d);
  sayLine(d, "Name des S-Record-Files:");
  std::string input = askLine(d, 255);
  sayLine(d, "Name der DRAL-Ce Datei: ");
  std::string output = askLine(d, 255);

  FILE* in = openForReading(input);
  if (!in) return fail(d, "File " + utf8ToCp437(input) + " nicht vorhanden");
  std::error_code sameError;
  if (std::filesystem::equivalent(input, output, sameError)) {
    // The code file would be written over the records it is made of.
    std::fclose(in);
    sayLine(d);
    sayLine(d, "File " + utf8ToCp437(output) + " ist das S-Record-File\a");
    sayLine(d);
    sayLine(d, "Es wird keine DRAL-Datei erzeugt");
    return finish(d, 1);
  }
  SrecConversion cv = convertSrecords(in, d);
  bool readFailed = std::ferror(in) != 0;  // a directory, a bad disk
  std::fclose(in);

  if (readFailed) {
    sayLine(d);
    sayLine(d, "Lesefehler\a");
  }
  if (readFailed || cv.damage != RecordDamage::None) {
    // A damaged record would give a damaged code file: none is written,
    // and a code file of that name from before stays as it was.
    sayLine(d);
    sayLine(d, "Es wird keine DRAL-Datei erzeugt");
    return finish(d, 1);
  }
  DralWrite w = writeDralFile(output, cv.start, cv.data);
  if (w == DralWrite::CannotCreate)
    return fail(d,
                "File " + utf8ToCp437(output) + " kann nicht erzeugt werden");
  if (w == DralWrite::WriteFailed) return fail(d, "Schreibfehler");
  sayLine(d);
  sayLine(d, "Startadresse=" + std::to_string(cv.start));
  sayLine(d, "Laenge      =" + std::to_string(cv.count));
  return finish(d, cv.gap ? 1 : 0);
}
