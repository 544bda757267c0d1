// The runtime system's top page. SYS6811L lies at $8000 and ends below
// CODE ($A000); what does not fit there lives in the page below the
// interrupt vectors, $FE00-$FFBD, which programs never use (the
// translators warn about code there). That part is a code file of its
// own, SYS6811H.DCD, beside the runtime system's code file. A runtime
// system needs it exactly when one of its entries jumps into that page,
// so an older or a user's own runtime system without it still works.
#pragma once
#include <cstdint>
#include <string>

#include "image/code_image.h"

constexpr uint16_t kRuntimeTopFirst = 0xFE00;
constexpr uint16_t kRuntimeTopLast = 0xFFBD;  // $FFBE: the burnt program
constexpr uint16_t kRuntimeStart = 0x8000;    // the runtime system's entries

// The top page's code file for the runtime system's code file: SYS6811H.DCD
// in the same directory (found in another spelling as well).
std::string runtimeTopFile(const std::string& systemFile);
// Whether the runtime system (an image at $8000) has an entry that jumps
// into the top page.
bool usesRuntimeTop(const CodeImage& system);
// Whether an image is a top page: it begins at $FE00 and ends by $FFBD.
// (It begins there so that its records and packets, sent whole, reach
// neither past $FFFF nor below the page.)
bool fitsRuntimeTop(const CodeImage& top);
