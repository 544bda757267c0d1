// What a file prompt lists: the kind of file it asks for. Each menu letter
// that translates lists its own sources and *.DTX; the Editor lists every
// text.
#pragma once

enum class FileKind {
  code,       // *.DCD
  all,        // *.*
  text,       // *.ASM, *.BAS, *.PAS, *.DTX
  assembler,  // *.ASM, *.DTX
  pascal,     // *.PAS, *.DTX
  basic,      // *.BAS, *.DTX
};
