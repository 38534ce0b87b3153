// Hexadecimal word text: a 64- or 32-bit pattern as 16-bit words of four hexadecimal digits.
#include <kelvarin/word_text.h>

#include <cstring>

#include "c_locale.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvarin {

namespace {

constexpr int kWordBits = 16;
constexpr int kGroupDigits = 4;

std::uint16_t WordOf(std::uint64_t pattern, int number) {
  return static_cast<std::uint16_t>(pattern >> (kWordBits * number));
}

// One group from `at` as sscanf's "%04hX" takes it: white space skipped, then at most four
// characters: a sign, a 0 and an x after it (read as a 0), and hexadecimal digits. A sign makes
// the number negative modulo 2^16. At least one digit must be read.
bool ReadGroup(const std::string& text, std::size_t at, int digits, GroupRead& group) {
  const char* s = text.c_str();
  while (c_locale::IsSpace(s[at])) ++at;
  group.span.begin = at;
  int width = digits;
  const bool negative = s[at] == '-';
  if (s[at] == '+' || s[at] == '-') {
    ++at;
    --width;
  }
  bool digit = false;
  if (s[at] == '0') {
    digit = true;
    ++at;
    --width;
    if (s[at] == 'x' || s[at] == 'X') {
      ++at;
      --width;
    }
  }
  unsigned value = 0;
  for (int d; width > 0 && (d = c_locale::HexDigitValue(s[at])) >= 0; ++at, --width) {
    value = value << 4 | static_cast<unsigned>(d);
    digit = true;
  }
  if (!digit) return false;
  group.span.end = at;
  // Modulo 2^(4 x digits), as the conversion's width of integer stores it.
  const unsigned mask = (1u << (4 * digits)) - 1;
  group.value = static_cast<std::uint16_t>((negative ? 0u - value : value) & mask);
  return true;
}

#ifdef __SSE2__
// The groups in text order, each "%04hX", one blank apart: the digits of all of them made at
// once in a vector, the first group's at its lowest bytes, then stored a group at a time.
char* PutWords(char* out, std::uint64_t pattern, int wordCount, int wordOrder) {
  std::uint64_t groups = 0;  // the first group the most significant
  for (int i = 0; i < wordCount; ++i) {
    groups |= std::uint64_t{WordOf(pattern, WordOfGroup(i, wordCount, wordOrder))}
              << (kWordBits * (kWords64 - 1 - i));
  }
  const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(groups)));
  const __m128i low = _mm_set1_epi8(0x0F);
  const __m128i nibbles =
      _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
  const __m128i letters =
      _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '9' - 1));
  const __m128i digits = _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
  char text[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(text), digits);
  for (int i = 0; i < wordCount; ++i) {
    if (i > 0) *out++ = ' ';
    std::memcpy(out, text + kGroupDigits * i, kGroupDigits);
    out += kGroupDigits;
  }
  return out;
}
#else
// "00" to "FF", so that a byte's two digits are written at once.
constexpr std::array<char, 512> kHexPairs = [] {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (std::size_t i = 0; i < 256; ++i) {
    pairs[2 * i] = kHexDigits[i >> 4];
    pairs[2 * i + 1] = kHexDigits[i & 0xF];
  }
  return pairs;
}();

// "%04hX" of one word.
char* PutWord(char* out, std::uint16_t word) {
  std::memcpy(out, &kHexPairs[2 * (word >> 8)], 2);
  std::memcpy(out + 2, &kHexPairs[2 * (word & 0xFF)], 2);
  return out + kGroupDigits;
}

char* PutWords(char* out, std::uint64_t pattern, int wordCount, int wordOrder) {
  for (int i = 0; i < wordCount; ++i) {
    if (i > 0) *out++ = ' ';
    out = PutWord(out, WordOf(pattern, WordOfGroup(i, wordCount, wordOrder)));
  }
  return out;
}
#endif

#ifdef __SSE2__
// The sixteen hexadecimal digits of the lanes (the first the lowest byte) as one number, the
// first digit the most significant; false when any byte is not a digit. All at once, since
// digits and letters come mixed and a branch for each would be mispredicted.
bool SixteenHexValue(__m128i text, std::uint64_t& value) {
  const __m128i digits = _mm_sub_epi8(text, _mm_set1_epi8('0'));
  const __m128i letters = _mm_sub_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  // x <= limit, unsigned, as the minimum of the two being x.
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letters, _mm_set1_epi8(5)), letters);
  if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF) return false;
  const __m128i nibbles =
      _mm_or_si128(_mm_and_si128(isDigit, digits),
                   _mm_andnot_si128(isDigit, _mm_add_epi8(letters, _mm_set1_epi8(10))));
  // Each pair of digits one byte, the first the high nibble, then the eight bytes packed.
  const __m128i pairs = _mm_and_si128(
      _mm_or_si128(_mm_slli_epi16(nibbles, 4), _mm_srli_epi16(nibbles, 8)), _mm_set1_epi16(0x00FF));
  const auto bytes = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(pairs, pairs)));
  value = __builtin_bswap64(bytes);
  return true;
}

// Groups of four digits one blank apart, the way patterns are written, read from the start of
// `text` in one vector, without stepping through a group's cases; false when the text begins
// otherwise.
bool ReadWholeGroups(const std::string& text, int wordCount, int wordOrder,
                     std::uint64_t& pattern) {
  constexpr std::size_t kStride = kGroupDigits + 1;
  const std::size_t groupsEnd = static_cast<std::size_t>(wordCount) * kStride - 1;
  if (text.size() < groupsEnd) return false;
  const char* s = text.data();
  // The groups side by side, the blanks left out, "0000" for those a 32-bit pattern lacks: put
  // together in registers, since a vector loaded over the stores of the groups would wait for
  // them.
  const auto group = [s](int i) {
    std::uint32_t digits;
    std::memcpy(&digits, s + kStride * static_cast<std::size_t>(i), sizeof digits);
    return std::uint64_t{digits};
  };
  const auto blank = [s](int i) { return s[kStride * static_cast<std::size_t>(i) - 1] == ' '; };
  const std::uint64_t first = group(0) | group(1) << 32;
  bool blanks = blank(1);
  std::uint64_t second = 0x3030303030303030;
  if (wordCount == kWords64) {
    second = group(2) | group(3) << 32;
    blanks &= blank(2);
    blanks &= blank(3);
  }
  std::uint64_t value = 0;
  if (!SixteenHexValue(_mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(first)),
                                          _mm_cvtsi64_si128(static_cast<long long>(second))),
                       value) ||
      !blanks) {
    return false;
  }
  for (int i = 0; i < wordCount; ++i) {
    pattern |= (value >> (kWordBits * (kWords64 - 1 - i)) & 0xFFFF)
               << (kWordBits * WordOfGroup(i, wordCount, wordOrder));
  }
  return true;
}
#else
// Groups of four digits one blank apart, the way patterns are written, read from the start of
// `text` without stepping through a group's cases; false when the text begins otherwise.
bool ReadWholeGroups(const std::string& text, int wordCount, int wordOrder,
                     std::uint64_t& pattern) {
  const std::size_t groupsEnd = static_cast<std::size_t>(wordCount * (kGroupDigits + 1) - 1);
  if (text.size() < groupsEnd) return false;
  const char* s = text.data();
  int invalid = 0;  // the sign bits of the digits' values: set by any character not a digit
  for (int i = 0; i < wordCount; ++i, s += kGroupDigits + 1) {
    int word = 0;
    for (int d = 0; d < kGroupDigits; ++d) {
      const int value = c_locale::HexDigitValue(s[d]);
      invalid |= value;
      word = word << 4 | value;
    }
    if (i + 1 < wordCount) invalid |= s[kGroupDigits] == ' ' ? 0 : -1;
    pattern |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(word))
               << (kWordBits * WordOfGroup(i, wordCount, wordOrder));
  }
  return invalid >= 0;
}

#endif

}  // namespace

GroupsRead ReadGroups(const std::string& text, int groupCount, int digits) {
  GroupsRead read;
  while (read.count < groupCount &&
         ReadGroup(text, read.end, digits, read.groups[static_cast<std::size_t>(read.count)])) {
    read.end = read.groups[static_cast<std::size_t>(read.count++)].span.end;
  }
  return read;
}

Words WordsOf(const GroupsRead& read, int wordCount, int wordOrder) {
  // Gathered in a register: words stored one by one at computed places and read back as one
  // pattern waited for each store.
  std::uint64_t pattern = 0;
  for (int i = 0; i < read.count; ++i) {
    pattern |= std::uint64_t{read.groups[static_cast<std::size_t>(i)].value}
               << (kWordBits * WordOfGroup(i, wordCount, wordOrder));
  }
  Words words;
  for (int number = 0; number < kWords64; ++number) {
    words[static_cast<std::size_t>(number)] = WordOf(pattern, number);
  }
  return words;
}

std::uint64_t ScanPattern(const std::string& text, int wordCount, int wordOrder) {
  std::uint64_t pattern = 0;
  if (ReadWholeGroups(text, wordCount, wordOrder, pattern)) return pattern;
  pattern = 0;
  GroupRead group;
  std::size_t at = 0;
  for (int i = 0; i < wordCount && ReadGroup(text, at, kGroupDigits, group); ++i) {
    pattern |= std::uint64_t{group.value} << (kWordBits * WordOfGroup(i, wordCount, wordOrder));
    at = group.span.end;
  }
  return pattern;
}

Words ScanWords(const std::string& text, int wordCount, int wordOrder) {
  const std::uint64_t pattern = ScanPattern(text, wordCount, wordOrder);
  Words words;
  for (int number = 0; number < kWords64; ++number) {
    words[static_cast<std::size_t>(number)] = WordOf(pattern, number);
  }
  return words;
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

}  // namespace kelvarin
