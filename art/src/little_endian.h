// Byte order of Windows file headers.
#pragma once

#include <cstdint>
#include <vector>

// Appends the low byte, then the next one. Bits above 16 are dropped, so 0x12345 gives 45 23.
inline void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}
