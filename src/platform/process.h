// Starting another program (the external editor) and waiting for it.
#pragma once
#include <string>
#include <vector>

struct Console;

// Runs the program at `path` (not searched for, no shell) with `args` as
// its arguments after its own name, hands the console's terminal to it and
// takes the terminal back when it ends. The notice (UTF-8), if any, is
// written as a line on the handed-over terminal before the program starts,
// where it stands until the program draws its own screen. Returns the
// program's exit status, 128 + signal number if a signal ended it, or -1 if
// it could not be started.
int runChildProgram(Console& con, const std::string& path,
                    const std::vector<std::string>& args,
                    const std::string& notice = "");
