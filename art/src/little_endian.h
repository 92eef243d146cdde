// Byte order of Windows file headers.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

inline void putU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

inline void putU32(std::vector<uint8_t>& out, uint32_t value) {
  putU16(out, value & 0xFFFF);
  putU16(out, value >> 16);
}

}  // namespace art
