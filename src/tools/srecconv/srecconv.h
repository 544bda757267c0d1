// The S-record converter's program: the dialogue, the conversion and the
// code file. Returns the exit code: 0 when a code file of contiguous code
// was written, 1 otherwise (a gap, a damaged record, a file that cannot be
// opened or written).
#pragma once

struct Dialogue;

int runSrecconv(Dialogue& d);
