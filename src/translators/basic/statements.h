// The statements: the dispatcher and the program's flow, input and
// output, the board statements, and the driver's INCLUDE and ASSEMBLER.
#pragma once
#include <cstdint>

struct BasicCompiler;

// Statements (statements.cpp, io_statements.cpp)
void compileStatement(BasicCompiler& b);
void statementLoop(BasicCompiler& b, uint8_t limit);
void compilePrint(BasicCompiler& b);
void compileInput(BasicCompiler& b);
void compileGet(BasicCompiler& b);
void compileRead(BasicCompiler& b);
void compileRestore(BasicCompiler& b);
void compilePoke(BasicCompiler& b, bool word);
void compileCall(BasicCompiler& b);
void compileIncDec(BasicCompiler& b, bool inc);
void compileEntryCall(BasicCompiler& b, int args, int entry);
void compileClock(BasicCompiler& b, int entry);
void stringPrintItem(BasicCompiler& b);
// The format words after a number (PRINT, STR$): 1, 1, 1 without `\`;
// else 2, the width and the decimals (6 in PRINT, 0 in STR$ when missing).
void formatWords(BasicCompiler& b, bool forPrint);

// Driver statements (driver.cpp)
void compileInclude(BasicCompiler& b);
void compileAssembler(BasicCompiler& b);
