// Hexadecimal word text: a 64- or 32-bit pattern as 16-bit words of four hexadecimal digits.
#include "word_text.h"

#include <cstdio>

#include "form_state.h"
#include "string_printf.h"

namespace {

constexpr int kWordBits = 16;

std::uint16_t WordOf(std::uint64_t pattern, int number) {
  return static_cast<std::uint16_t>(pattern >> (kWordBits * number));
}

}  // namespace

Words ScanWords(const std::string& text, int wordCount, int wordOrder) {
  Words w{};
  const char* s = text.c_str();
  const bool memory = wordOrder == kOrderMemory;
  // The count that sscanf returns is not needed: groups that are not read leave their word 0.
  if (wordCount == kWords64) {
    if (memory) {
      std::sscanf(s, "%04hX %04hX %04hX %04hX", &w[0], &w[1], &w[2], &w[3]);
    } else {
      std::sscanf(s, "%04hX %04hX %04hX %04hX", &w[3], &w[2], &w[1], &w[0]);
    }
  } else if (memory) {
    std::sscanf(s, "%04hX %04hX", &w[0], &w[1]);
  } else {
    std::sscanf(s, "%04hX %04hX", &w[1], &w[0]);
  }
  return w;
}

std::uint64_t Pattern64(const Words& words) {
  std::uint64_t pattern = 0;
  for (int number = kWords64 - 1; number >= 0; --number) {
    pattern = (pattern << kWordBits) | words[static_cast<std::size_t>(number)];
  }
  return pattern;
}

std::uint32_t Pattern32(const Words& words) {
  return static_cast<std::uint32_t>(words[1]) << kWordBits | words[0];
}

std::string FormatWords64(std::uint64_t p, int wordOrder) {
  if (wordOrder == kOrderMemory) {
    return StringPrintf("%04hX %04hX %04hX %04hX", WordOf(p, 0), WordOf(p, 1), WordOf(p, 2),
                        WordOf(p, 3));
  }
  return StringPrintf("%04hX %04hX %04hX %04hX", WordOf(p, 3), WordOf(p, 2), WordOf(p, 1),
                      WordOf(p, 0));
}

std::string FormatWords32(std::uint32_t p, int wordOrder) {
  if (wordOrder == kOrderMemory) return StringPrintf("%04hX %04hX", WordOf(p, 0), WordOf(p, 1));
  return StringPrintf("%04hX %04hX", WordOf(p, 1), WordOf(p, 0));
}
