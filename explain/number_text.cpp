// The exact value of the characters that the decimal reading took from a text.
#include "number_text.h"

#include "c_locale.h"

#include <cstdint>

namespace kelvarin {

namespace {

using c_locale::IsDigit;
using c_locale::IsHexDigit;

// Exponents beyond this are kept at it; such a number is far outside every format's range.
constexpr std::int64_t kExponentLimit = INT64_C(1000000000000000);
// Binary exponents of a hexadecimal text that the exact arithmetic still takes (2^-100000 has
// about 70000 decimal digits).
constexpr std::int64_t kMaxBinaryExponent = 100000;
// A hexadecimal digit is four bits.
constexpr std::int64_t kHexDigitBits = 4;

// Digits of one kind from `at`, appended to `digits`; returns where they end.
template <typename Pred>
std::size_t TakeDigits(const std::string& s, std::size_t at, Pred isDigit, std::string& digits) {
  while (at < s.size() && isDigit(s[at])) digits += s[at++];
  return at;
}

// An optional exponent: the letter, an optional sign and at least one digit. A letter without
// digits is no exponent (the scan may have taken it, but it adds nothing to the value).
std::int64_t TakeExponent(const std::string& s, std::size_t at, char letter, bool& saturated) {
  if (at >= s.size() || c_locale::Lower(s[at]) != letter) return 0;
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
void TrimDigits(std::string& digits, std::int64_t& exponent, std::int64_t step) {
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
  std::string fraction;
  std::int64_t exponent = 0;
  bool saturated = false;
  if (hex) {
    std::size_t end = TakeDigits(s, at + 2, IsHexDigit, digits);
    if (end < s.size() && s[end] == '.') end = TakeDigits(s, end + 1, IsHexDigit, fraction);
    if (digits.empty() && fraction.empty()) return ExactNumber{};  // "0" then an "x"
    exponent = TakeExponent(s, end, 'p', saturated) -
               kHexDigitBits * static_cast<std::int64_t>(fraction.size());
    digits += fraction;
    TrimDigits(digits, exponent, kHexDigitBits);
  } else {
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

NumberText ValueOfNumberText(const std::string& number) {
  NumberText value;
  std::size_t at = 0;
  if (at < number.size() && (number[at] == '+' || number[at] == '-')) {
    value.negative = number[at++] == '-';
  }
  if (c_locale::WordAt(number, at, "inf")) {
    value.kind = NumberText::Kind::kInfinity;
  } else if (c_locale::WordAt(number, at, "nan")) {
    value.kind = NumberText::Kind::kNan;
  } else {
    value.exact = FiniteValue(number, at, value.negative);
  }
  return value;
}

}  // namespace kelvarin
