// The debug information of a compilation: line records while the code
// is emitted, name and variable records from the name table at the end.
#include "translators/basic/debug_records.h"

#include <algorithm>

#include "translators/basic/compiler.h"

namespace {

// The bytes a variable occupies: an array all its elements (every bound
// counts from 0), a string its capacity and the length byte before it.
uint16_t variableSize(const BasicCompiler& b, const NameEntry& e,
                      const std::string& name, const ArrayEntry* array) {
  if (array)
    return static_cast<uint16_t>(array->elementSize * (array->bound1 + 1u) *
                                 (array->bound2 + 1u) * (array->bound3 + 1u));
  if (e.kind == Tok::RealName) return 4;
  if (e.kind == Tok::StringName) {
    auto c = b.names.stringCapacity.find(name);
    return c != b.names.stringCapacity.end()
               ? static_cast<uint16_t>(c->second + 1)
               : 1;
  }
  return 2;
}

const char* variableType(uint8_t kind) {
  if (kind == Tok::RealName) return "REAL";
  if (kind == Tok::StringName) return "STRING";
  return "INTEGER";
}

}  // namespace

void recordLineCode(BasicCompiler& b) {
  addLine(b.debug, b.lineMark.file, b.lineMark.line, b.lineMark.address);
}

void addSourceFile(BasicCompiler& b, int number, const std::string& path) {
  b.debug.files.push_back({number, path});
}

void addNameRecords(BasicCompiler& b) {
  for (const NameEntry& e : b.names.table.entries) {
    std::string name = nameOf(e);
    switch (e.kind) {
      case kKindJumpLabel:
      case kKindLineNumber:
      case kKindDefFunction:
        b.debug.names.push_back({e.value, name});
        break;
      case Tok::IntName:
      case Tok::RealName:
      case Tok::StringName: {
        const ArrayEntry* array = findArray(b.names.arrays, name);
        b.debug.variables.push_back({e.value,
                                     array ? "ARRAY" : variableType(e.kind),
                                     variableSize(b, e, name, array), name});
        break;
      }
      default:
        break;  // DATA labels: their address is data, not code
    }
  }
  auto byAddress = [](const auto& x, const auto& y) {
    return x.address != y.address ? x.address < y.address : x.name < y.name;
  };
  std::sort(b.debug.names.begin(), b.debug.names.end(), byAddress);
  std::sort(b.debug.variables.begin(), b.debug.variables.end(), byAddress);
  // The stack grows down from the top of the RAM to the end of the
  // variable area (hidden cells included).
  b.debug.stackFloor = b.names.nextVariable;
}
