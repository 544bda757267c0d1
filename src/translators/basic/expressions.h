// Expressions and the built-in and DEF functions, compiled straight into
// code for the board's stack: each leaves its value pushed.
#pragma once
#include <cstdint>

struct BasicCompiler;
struct BasicVariable;

// Expressions (expressions.cpp)
void integerExpression(BasicCompiler& b);
void integerRelation(BasicCompiler& b);
void realExpression(BasicCompiler& b);
void realRelation(BasicCompiler& b);
void stringExpression(BasicCompiler& b);
void condition(BasicCompiler& b);
void pushVariableValue(BasicCompiler& b);
// Pushes the address of the variable or element the current token
// names; gives its cell's string capacity (or 0).
uint8_t pushVariableAddress(BasicCompiler& b);
// After an array's name with "(" current: the element's address.
void elementAddress(BasicCompiler& b, const BasicVariable& v);
// A literal in the code: its address pushed, Rt::LoadString, the jump
// over it.
void stringLiteral(BasicCompiler& b);

// Functions (functions.cpp)
void integerFunction(BasicCompiler& b);
void realFunction(BasicCompiler& b);
void stringFunction(BasicCompiler& b);
void compileDef(BasicCompiler& b);
void defCall(BasicCompiler& b, uint16_t address);
