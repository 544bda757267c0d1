// A code file's content as Motorola S-records, for tools that read
// S-records (EPROM programmers, other loaders): an S0 header with a
// name, S1 records of up to 32 data bytes at their addresses, and an S9
// with the start address.
#pragma once
#include <string>

struct CodeImage;
struct ScreenGrid;

// The records, each line ended with CR LF. The code bytes are the byte
// count of the image, in ascending addresses: code that runs over $FFFF
// has its part from $0000 first.
std::string srecordText(const CodeImage& img, const std::string& header);
// The S-record file's name for a code file: the name of the file found for
// it with its extension DCD replaced by S19 (s19 after dcd), or .S19
// added; an existing file of that name in another spelling is kept.
std::string srecordNameFor(const std::string& codeName);
// Writes the S-record file (replacing an earlier one only once it is
// written whole). Failures are written as a line at the cursor
// ("File NAME kann nicht erzeugt werden", "Schreibfehler").
bool writeSrecordFile(const CodeImage& img, const std::string& header,
                      const std::string& name, ScreenGrid& screen);
