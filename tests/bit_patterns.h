// Builders and printers of bit patterns for the tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvarin {

inline double double_from_bits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}
inline float float_from_bits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}
inline std::uint64_t bits_of(double value) {
  return std::bit_cast<std::uint64_t>(value);
}
inline std::uint32_t bits_of(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Patterns compared as hex strings, so that a failure shows both patterns in hex.
inline std::string Hex64(std::uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(bits));
  return text;
}
inline std::string Hex32(std::uint32_t bits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(bits));
  return text;
}
inline std::string Hex16(std::uint16_t bits) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(bits));
  return text;
}

}  // namespace kelvarin
