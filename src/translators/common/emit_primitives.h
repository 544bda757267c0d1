// The pieces of code both compilers emit alike, written at the location
// counter `loc` into a code image: a run of bytes, the call of a runtime
// entry and a jump whose target is patched once it is known.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

#include "shell/code_image.h"

// Bytes of a call and of a jump (opcode and 16-bit operand).
constexpr int kCallSize = 3;
constexpr int kJumpSize = 3;

void emitBytes(std::span<const uint8_t> bytes, CodeImage& img, uint16_t& loc);
void emitBytes(std::initializer_list<uint8_t> bytes, CodeImage& img,
               uint16_t& loc);
// JSR to runtime entry k of the table at `runtime`.
void emitEntryCall(int k, uint16_t runtime, CodeImage& img, uint16_t& loc);
// JMP with a zero operand; returns the operand's place for patchWord.
CodePosition emitJumpForward(CodeImage& img, uint16_t& loc);
