// Forward references of the one-pass translators: placeholder bytes in the
// code image that are patched once the whole text is through, and the
// printed symbol listing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/code_image.h"
#include "translators/common/name_table.h"

struct Printer;

// How a fixup's value is checked and patched.
constexpr uint8_t kFixDirect = 0;   // one byte, value below 256
constexpr uint8_t kFixWord = 1;     // two bytes, high first, no check
constexpr uint8_t kFixBranch = 2;   // one byte, distance -128..126
constexpr uint8_t kFixIndexed = 3;  // one byte, index offset below 256

struct Fixup {
  uint64_t low = 0;  // NameKey of the name
  uint16_t high = 0;
  uint16_t address = 0;  // target address of the first placeholder byte
  CodePosition place;    // where the placeholder bytes lie in the image
  uint8_t kind = 0;
};
inline NameKey keyOf(const Fixup& f) { return {f.low, f.high}; }
inline std::string nameOf(const Fixup& f) { return nameText(keyOf(f)); }

struct FixupList {
  ChunkedList<Fixup, 8> items;  // oldest first; resolving walks newest first
};

// Records a reference at the image's current position; call it after the
// opcode and before the placeholder bytes. `address` is the location
// counter at that moment.
void makeFixup(FixupList& list, std::string_view name, uint16_t address,
               uint8_t kind, const CodeImage& img);
// The same for a name already packed (nameKey of its first 9 characters).
void makeFixup(FixupList& list, const NameKey& key, uint16_t address,
               uint8_t kind, const CodeImage& img);
// Patches every fixup from the newest to the oldest. A failure writes its
// text over `message` and clears `noError`; the next fixups are still
// visited, so the text left is that of the failing reference nearest to
// the start of the source. Returns noError.
bool resolveFixups(const NameTable& names, const FixupList& list,
                   CodeImage& img, std::string& message, bool& noError);
// Prints the jump labels (kind 42) and then the variables (kinds 43 to
// 45), four to a line, on the printer output.
void printSymbolListing(const NameTable& names, Printer& printer);
// The lines printSymbolListing prints.
std::vector<std::string> symbolListingLines(const NameTable& names);
void discardFixups(FixupList& list);
