// srecconv's own writer of code files (DRAL files): a 128-byte header with
// the start address and the length (low 16 bits each, low byte first),
// then the data, padded with zeros to a multiple of 512 bytes. An earlier
// file of the name is replaced only once the new one is written whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class DralWrite { Written, CannotCreate, WriteFailed };

DralWrite writeDralFile(const std::string& name, uint32_t start,
                        const std::vector<uint8_t>& data);
