#pragma once
// Little-endian numbers in bytes, as the file formats store them (BMP, GIF, the theme format,
// UTF-16LE text). The caller has checked that the bytes are there.
#include <cstdint>

inline std::uint16_t ReadLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t ReadLe32(const std::uint8_t* p) {
  return ReadLe16(p) | static_cast<std::uint32_t>(ReadLe16(p + 2)) << 16;
}
