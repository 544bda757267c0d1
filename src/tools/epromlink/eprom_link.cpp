#include "tools/epromlink/eprom_link.h"

#include <algorithm>
#include <span>

#include "image/code_image.h"
#include "image/runtime_top.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/hex_text.h"
#include "platform/screen.h"
#include "tools/epromlink/eprom_screen.h"

namespace {

std::string hexAddress(unsigned address) {
  return "$" + hexWord(static_cast<uint16_t>(address));
}

std::string shown(const std::string& name) { return utf8ToCp437(name); }

std::string fileError(const char* what, const std::string& name) {
  return std::string("Fehler beim ") + what + " von <" + shown(name) + ">";
}

int mapRow(int r) { return 2 + r / 32; }
int mapCol(int r) { return 10 + 2 * (r % 32); }

}  // namespace

std::optional<int> firstRecordForType(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "27256") return 256;
  if (args[0] == "27128") return 384;
  if (args[0] == "27512") return 0;
  return std::nullopt;
}

std::optional<std::string> createImage(EpromLink& link) {
  // Whether the file can be made at all is found out now, so that the
  // user hears of it before typing the names of the code files.
  FileReplacement trial;
  if (beginReplacement(trial, link.imageName) != WriteResult::ok)
    return "Fehler beim Erzeugen der Datei " + shown(link.imageName);
  abandonReplacement(trial);
  link.created = true;
  link.bytes.assign(
      static_cast<size_t>(kEpromRecords - link.first) * kEpromRecordSize, 0xFF);
  for (int r = link.first; r < kEpromRecords; ++r) {
    link.occupied[r] = false;
    if (r % 32 == 0)
      drawMap(*link.screen, 1, mapRow(r), hexAddress(r * 128u) + ": ");
  }
  drawMap(*link.screen, mapCol(kReservedRecord), mapRow(kReservedRecord),
          "X X X X");
  for (int r = kReservedRecord; r < kEpromRecords; ++r) link.occupied[r] = true;
  return std::nullopt;
}

std::optional<std::string> copyCodeFile(EpromLink& link,
                                        const std::string& name,
                                        const std::string& path) {
  FILE* f = openForReading(path);
  if (!f)
    return fileError(
        "\x99"
        "ffnen",
        name);
  std::optional<std::string> stop;
  std::array<unsigned char, kEpromRecordSize> rec;
  if (std::fread(rec.data(), 1, rec.size(), f) != rec.size()) {
    std::fclose(f);
    return fileError("Lesen", name);
  }
  unsigned start = rec[0] | rec[1] << 8;
  if (start < link.first * 128u || start % 128 != 0) {
    std::fclose(f);
    return "Startadresse " + hexAddress(start) + " von <" + shown(name) +
           "> fehlerhaft";
  }
  // A file cut short holds fewer bytes than its header claims.
  unsigned count = rec[2] | rec[3] << 8;
  long held = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) - 128 : -1;
  if (held < static_cast<long>(count) ||
      std::fseek(f, kEpromRecordSize, SEEK_SET) != 0) {
    std::fclose(f);
    return fileError("Einlesen", name);
  }
  int r = static_cast<int>(start / 128);
  for (;;) {
    size_t n = std::fread(rec.data(), 1, rec.size(), f);
    if (n == 0 && std::feof(f)) break;
    if (n != rec.size() || r >= kEpromRecords) {
      stop = fileError("Einlesen", name);
      break;
    }
    std::copy(rec.begin(), rec.end(),
              link.bytes.begin() + (r - link.first) * kEpromRecordSize);
    drawMap(*link.screen, mapCol(r), mapRow(r), "X");
    if (link.occupied[r]) {
      stop = "Der Block ab " + hexAddress(r * 128u) + " ist doppelt belegt";
      break;
    }
    link.occupied[r] = true;
    ++r;
  }
  std::fclose(f);
  return stop;
}

std::optional<std::string> copyRuntimeTop(EpromLink& link,
                                          const std::string& systemPath) {
  ScreenGrid aside;  // the code file's own message is not shown
  CodeImage system, top;
  if (!readCodeFile(system, systemPath, aside) || !usesRuntimeTop(system))
    return std::nullopt;
  const std::string name = "SYS6811H.DCD";
  showText(*link.screen, 1, 18, "Einlesen: " + name);
  const std::string path = runtimeTopFile(systemPath);
  if (FILE* f = openForReading(path))
    std::fclose(f);
  else
    return fileError(
        "\x99"
        "ffnen",
        name);
  if (!readCodeFile(top, path, aside)) return fileError("Einlesen", name);
  if (!fitsRuntimeTop(top)) return "<" + name + "> liegt nicht bei $FE00-$FFBD";
  // Its bytes alone: the filler of its last record would cover the
  // burnt program's start address and the vectors.
  const size_t at = top.start - link.first * 128u;
  for (uint32_t i = 0; i < top.count; ++i) link.bytes[at + i] = byteAt(top, i);
  return std::nullopt;
}

std::optional<std::string> closeImage(EpromLink& link) {
  if (!link.created) return std::nullopt;
  link.created = false;
  const std::span<const unsigned char> pieces[] = {link.bytes};
  if (writeWholeFile(link.imageName, pieces) != WriteResult::ok)
    return fileError("Schreiben", link.imageName);
  return std::nullopt;
}

namespace {

int stopWith(EpromLink& link, const std::string& message) {
  EpromScreen& s = *link.screen;
  printMap(s);
  closeImage(link);
  showText(s, 1, 24, "\a" + message + " <RETURN>");
  waitForEnter(s);
  return 1;
}

std::string runtimePath(const std::vector<std::string>& dirs) {
  const std::string name = "SYS6811L.DCD";
  for (const std::string& dir : dirs) {
    if (FILE* f = openForReading(dir + name)) {
      std::fclose(f);
      return dir + name;
    }
  }
  return name;
}

}  // namespace

int runEpromlink(EpromScreen& screen, const std::vector<std::string>& args,
                 const std::vector<std::string>& runtimeDirs) {
  EpromLink link;
  link.screen = &screen;
  std::optional<int> first = firstRecordForType(args);
  if (!first)
    return stopWith(link,
                    "verbotene Epromgr\x94\xE1"
                    "e");
  link.first = *first;

  clearEpromScreen(screen);
  link.imageName =
      promptAt(screen, 1, 1, "Unter welchem Eprom-Namen speichern: ");
  if (link.imageName.empty())
    return stopWith(link, "Es wird keine Epromdatei erzeugt");
  if (auto stop = createImage(link)) return stopWith(link, *stop);

  showText(screen, 1, 18, "Einlesen: SYS6811L.DCD");
  const std::string system = runtimePath(runtimeDirs);
  if (auto stop = copyCodeFile(link, "SYS6811L.DCD", system))
    return stopWith(link, *stop);
  if (auto stop = copyRuntimeTop(link, system)) return stopWith(link, *stop);

  std::string main = promptAt(screen, 1, 18, "Name des Hauptfiles: ");
  if (main.empty()) return stopWith(link, "Falsche Eingabe des Filenamens");
  if (auto stop = copyCodeFile(link, main, main)) return stopWith(link, *stop);

  for (int row = 19;; row = std::min(row + 1, 24)) {
    std::string name = promptAt(screen, 1, row, "Name weiterer Files: ");
    if (name.empty()) break;
    if (auto stop = copyCodeFile(link, name, name))
      return stopWith(link, *stop);
  }
  if (auto stop = closeImage(link)) return stopWith(link, *stop);
  printMap(screen);
  return 0;
}
