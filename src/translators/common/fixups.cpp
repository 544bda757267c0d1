#include "translators/common/fixups.h"

#include "platform/hex_text.h"
#include "shell/printer.h"

void makeFixup(FixupList& list, const NameKey& key, uint16_t address,
               uint8_t kind, const CodeImage& img) {
  list.items.push_back(
      Fixup{key.low, key.high, address, markPosition(img), kind});
}

void makeFixup(FixupList& list, std::string_view name, uint16_t address,
               uint8_t kind, const CodeImage& img) {
  makeFixup(list, nameKey(cutName(name)), address, kind, img);
}

bool resolveFixups(const NameTable& names, const FixupList& list,
                   CodeImage& img, std::string& message, bool& noError) {
  auto fail = [&](std::string text) {
    message = text.substr(0, 76);
    noError = false;
  };
  for (size_t n = list.items.size(); n-- > 0;) {
    const Fixup& f = list.items[n];
    const NameEntry* e = findName(names, keyOf(f));
    if (!e) {
      fail(nameOf(f) + " nicht deklariert");
      continue;
    }
    uint16_t v = e->value;
    // Kinds 0 and 3 patch one byte that must hold the value itself.
    auto patchSmall = [&](const char* what) {
      if (v < 256)
        patchByte(img, static_cast<uint8_t>(v), f.place);
      else
        fail("Adresse von " + nameOf(f) + what);
    };
    switch (f.kind) {
      case kFixDirect:
        patchSmall(" nicht DIR");
        break;
      case kFixWord:
        patchWord(img, v, f.place);
        break;
      case kFixBranch: {
        int16_t d =
            static_cast<int16_t>(static_cast<uint16_t>(v - f.address - 1));
        if (d >= -128 && d <= 126)
          patchByte(img, static_cast<uint8_t>(d), f.place);
        else
          fail("Branch auf " + nameOf(f) + " zu lang");
        break;
      }
      case kFixIndexed:
        patchSmall(" nicht IND,X bzw IND,Y");
        break;
      default:
        break;
    }
  }
  return noError;
}

namespace {

void listSection(const std::vector<const NameEntry*>& order, bool labels,
                 std::vector<std::string>& out) {
  std::string line;
  int n = 0;
  for (const NameEntry* e : order) {
    bool take = labels ? e->kind == kKindLabel
                       : e->kind >= kKindVariable1 && e->kind <= kKindVariable3;
    if (!take) continue;
    std::string name = nameOf(*e);
    name.resize(10, ' ');
    line += name + "$" + hexWord(e->value) + "   ";
    if (++n % 4 == 0) {
      out.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) out.push_back(line);
}

}  // namespace

std::vector<std::string> symbolListingLines(const NameTable& names) {
  std::vector<const NameEntry*> order = namesInOrder(names);
  std::vector<std::string> out{"", "", "Sprunglabel:"};
  listSection(order, true, out);
  out.push_back("");
  out.push_back("Variable:");
  listSection(order, false, out);
  return out;
}

void printSymbolListing(const NameTable& names, Printer& printer) {
  for (const std::string& line : symbolListingLines(names))
    printLine(printer, line);
}

void discardFixups(FixupList& list) { list.items.clear(); }
