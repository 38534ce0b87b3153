// The C locale's classes of characters, which the text readers follow whatever the platform's
// locale says: no ideographic space is white space and no full-width digit a digit.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kelvarin::c_locale {

constexpr bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}
constexpr bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z');
}
// The value of each byte as a hexadecimal digit, or -1: looked up, because digits and letters
// come mixed in a pattern's text and a branch between them would be mispredicted.
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    values[static_cast<std::size_t>(i)] =
        static_cast<signed char>(IsDigit(c)                           ? c - '0'
                                 : Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10
                                                                      : -1);
  }
  return values;
}();

// The value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char c) {
  return kHexDigitValues[static_cast<unsigned char>(c)];
}

// Whether the lower-case `word` stands at `at` in `text`, in any case.
constexpr bool WordAt(std::string_view text, std::size_t at, const char* word) {
  for (std::size_t i = 0; word[i] != '\0'; ++i) {
    if (at + i >= text.size() || Lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

}  // namespace kelvarin::c_locale
