#include "asm_test_util.h"

#include "translators/assembler/standalone.h"

AsmResult assembleText(std::string_view source) {
  SourceReader r;
  startReading(r, prepareSourceText(source));
  CodeImage img;
  AsmResult res;
  res.ok = assembleProgram(r, img, res.message);
  res.bytes = imageBytes(img);
  res.start = img.start;
  res.window = r.errorBlock;
  res.line = r.mainLine;
  res.reachedFE00 = img.reachedFE00;
  res.wrapped = img.wrapped;
  return res;
}

std::string errorOf(const AsmResult& r) {
  return r.message.empty() ? r.window.line[5] : r.message;
}
