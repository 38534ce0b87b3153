// Hexadecimal word text: a 64- or 32-bit pattern as 16-bit words of four hexadecimal digits.
#include "word_text.h"

#include <cstdio>

#include "form_state.h"

namespace {

constexpr int kWordBits = 16;
constexpr int kGroupDigits = 4;

std::uint16_t WordOf(std::uint64_t pattern, int number) {
  return static_cast<std::uint16_t>(pattern >> (kWordBits * number));
}

// The white space of sscanf in the C locale, and nothing else (no ideographic space).
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of an ASCII hexadecimal digit, or -1.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// sscanf's "%04hX %04hX ..." for text of hexadecimal digits and white space, group by group.
// A sign or a 0x prefix where a group begins is left to sscanf itself, which knows how its
// hexadecimal conversion treats them: returns false then, having stored nothing.
bool ScanDigitGroups(const char* s, int wordCount, std::uint16_t* groups) {
  int read = 0;
  for (; read < wordCount; ++read) {
    while (IsSpace(*s)) ++s;
    if (*s == '+' || *s == '-' || (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) return false;
    if (DigitValue(*s) < 0) break;
    unsigned value = 0;
    for (int digits = 0; digits < kGroupDigits; ++digits, ++s) {
      const int digit = DigitValue(*s);
      if (digit < 0) break;
      value = value << 4 | static_cast<unsigned>(digit);
    }
    groups[read] = static_cast<std::uint16_t>(value);
  }
  for (; read < wordCount; ++read) groups[read] = 0;
  return true;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "%04hX" of one word.
char* PutWord(char* out, std::uint16_t word) {
  out[0] = kHexDigits[word >> 12];
  out[1] = kHexDigits[(word >> 8) & 0xF];
  out[2] = kHexDigits[(word >> 4) & 0xF];
  out[3] = kHexDigits[word & 0xF];
  return out + kGroupDigits;
}

char* PutWords(char* out, std::uint64_t pattern, int wordCount, int wordOrder) {
  for (int i = 0; i < wordCount; ++i) {
    if (i > 0) *out++ = ' ';
    const int number = wordOrder == kOrderMemory ? i : wordCount - 1 - i;
    out = PutWord(out, WordOf(pattern, number));
  }
  return out;
}

}  // namespace

Words ScanWords(const std::string& text, int wordCount, int wordOrder) {
  Words w{};
  const char* s = text.c_str();
  const bool memory = wordOrder == kOrderMemory;
  std::uint16_t groups[kWords64];
  if (ScanDigitGroups(s, wordCount, groups)) {
    for (int i = 0; i < wordCount; ++i) {
      const int number = memory ? i : wordCount - 1 - i;
      w[static_cast<std::size_t>(number)] = groups[i];
    }
    return w;
  }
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

char* PutWords64(char* out, std::uint64_t pattern, int wordOrder) {
  return PutWords(out, pattern, kWords64, wordOrder);
}

char* PutWords32(char* out, std::uint32_t pattern, int wordOrder) {
  return PutWords(out, pattern, kWords32, wordOrder);
}

std::string FormatWords64(std::uint64_t pattern, int wordOrder) {
  char text[kWordText64];
  return std::string(text, PutWords64(text, pattern, wordOrder));
}

std::string FormatWords32(std::uint32_t pattern, int wordOrder) {
  char text[kWordText32];
  return std::string(text, PutWords32(text, pattern, wordOrder));
}
