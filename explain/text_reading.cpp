// How the lenient reading took an input text apart: the number or the groups, and what it left.
#include "text_reading.h"

#include <cctype>
#include <cstdio>

#include "form_state.h"

namespace {

// Exponents beyond this are kept at it; such a number is far outside every format's range.
constexpr std::int64_t kExponentLimit = INT64_C(1000000000000000);
// Binary exponents of a hexadecimal text that the exact arithmetic still takes (2^-100000 has
// about 70000 decimal digits).
constexpr std::int64_t kMaxBinaryExponent = 100000;

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::size_t SkipSpace(const std::string& text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

IgnoredText Rest(const std::string& text, std::size_t at) {
  IgnoredText rest;
  at = SkipSpace(text, at);
  if (at < text.size()) {
    rest.column = at + 1;
    rest.text = text.substr(at);
  }
  return rest;
}

bool StartsWithWord(const std::string& s, std::size_t at, const char* word) {
  for (std::size_t i = 0; word[i] != '\0'; ++i) {
    if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) {
      return false;
    }
  }
  return true;
}

// Digits of one kind from `at`, appended to `digits`; returns where they end.
template <typename Pred>
std::size_t TakeDigits(const std::string& s, std::size_t at, Pred isDigit, std::string& digits) {
  while (at < s.size() && isDigit(s[at])) digits += s[at++];
  return at;
}

// An optional exponent: the letter, an optional sign and at least one digit. A letter without
// digits is no exponent (the scan may have taken it, but it adds nothing to the value).
std::int64_t TakeExponent(const std::string& s, std::size_t at, char letter, bool& saturated) {
  if (at >= s.size() || std::tolower(static_cast<unsigned char>(s[at])) != letter) return 0;
  ++at;
  bool negative = false;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
  std::int64_t exponent = 0;
  for (; at < s.size() && IsDigit(s[at]); ++at) {
    exponent = exponent * 10 + (s[at] - '0');
    if (exponent > kExponentLimit) {
      exponent = kExponentLimit;
      saturated = true;
    }
  }
  return negative ? -exponent : exponent;
}

// Leading zeros go; trailing zeros move into the exponent (by `step` per digit).
void TrimDigits(std::string& digits, std::int64_t& exponent, int step) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    digits.clear();
    return;
  }
  const std::size_t last = digits.find_last_not_of('0');
  exponent += step * static_cast<std::int64_t>(digits.size() - 1 - last);
  digits = digits.substr(first, last + 1 - first);
}

// The value of a finite number (sign already taken) that begins at `at` in `s`.
std::optional<ExactNumber> FiniteValue(const std::string& s, std::size_t at, bool negative) {
  const bool hex = at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X');
  std::string digits;
  std::int64_t exponent = 0;
  bool saturated = false;
  if (hex) {
    std::string fraction;
    std::size_t end = TakeDigits(s, at + 2, IsHexDigit, digits);
    if (end < s.size() && s[end] == '.') end = TakeDigits(s, end + 1, IsHexDigit, fraction);
    if (digits.empty() && fraction.empty()) return ExactNumber{};  // "0" then an "x"
    exponent =
        TakeExponent(s, end, 'p', saturated) - 4 * static_cast<std::int64_t>(fraction.size());
    digits += fraction;
    TrimDigits(digits, exponent, 4);
  } else {
    std::string fraction;
    std::size_t end = TakeDigits(s, at, IsDigit, digits);
    if (end < s.size() && s[end] == '.') end = TakeDigits(s, end + 1, IsDigit, fraction);
    exponent = TakeExponent(s, end, 'e', saturated) - static_cast<std::int64_t>(fraction.size());
    digits += fraction;
    TrimDigits(digits, exponent, 1);
  }
  if (digits.empty()) return ExactNumber{};
  if (saturated || digits.size() > kMaxSignificantDigits) return std::nullopt;
  if (hex) {
    if (exponent > kMaxBinaryExponent || exponent < -kMaxBinaryExponent) return std::nullopt;
    return ExactNumber::Dyadic(negative, ExactNumber::Integer("0x" + digits), exponent);
  }
  return ExactNumber::Decimal(negative, ExactNumber::Integer(digits), exponent);
}

}  // namespace

DecimalReading ReadDecimalText(const std::string& text) {
  DecimalReading reading;
  double value = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1) {
    reading.ignored = Rest(text, 0);
    return reading;
  }
  const std::size_t start = SkipSpace(text, 0);
  const auto end = static_cast<std::size_t>(used);
  reading.column = start + 1;
  reading.number = text.substr(start, end - start);
  reading.ignored = Rest(text, end);

  const std::string& s = reading.number;
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) reading.negative = s[at++] == '-';
  if (StartsWithWord(s, at, "inf")) {
    reading.kind = DecimalReading::Kind::kInfinity;
  } else if (StartsWithWord(s, at, "nan")) {
    reading.kind = DecimalReading::Kind::kNan;
  } else {
    reading.kind = DecimalReading::Kind::kFinite;
    reading.exact = FiniteValue(s, at, reading.negative);
  }
  return reading;
}

WordsReading ReadWordsText(const std::string& text, int wordCount, int wordOrder) {
  WordsReading reading;
  std::size_t at = 0;
  int read = 0;
  for (; read < wordCount; ++read) {
    unsigned short word = 0;
    int used = 0;
    if (std::sscanf(text.c_str() + at, "%04hX%n", &word, &used) != 1) break;
    GroupRead group;
    const std::size_t start = SkipSpace(text, at);
    at += static_cast<std::size_t>(used);
    group.column = start + 1;
    group.text = text.substr(start, at - start);
    group.word = wordOrder == kOrderMemory ? read : wordCount - 1 - read;
    group.value = word;
    reading.groups.push_back(group);
  }
  for (int missing = read; missing < wordCount; ++missing) {
    reading.missing.push_back(wordOrder == kOrderMemory ? missing : wordCount - 1 - missing);
  }
  reading.ignored = Rest(text, at);
  return reading;
}
