// Decimal text as sscanf's "%lf" reads it, the same characters on every build, each number
// rounded correctly: decimal ones by fast_float, hexadecimal ones by the program's own rounding.
#include <fast_float/fast_float.h>

#include <limits>

#include <kelvarin/decimal_text.h>
#include "c_locale.h"
#include "hexadecimal_value.h"

namespace kelvarin {

namespace {

using c_locale::IsDigit;
using c_locale::IsHexDigit;
using c_locale::IsSpace;
using c_locale::Lower;
using c_locale::WordAt;

double Signed(bool negative, double magnitude) {
  return negative ? -magnitude : magnitude;
}

// Where a run of decimal or hexadecimal digits from `p` ends.
const char* SkipDigits(const char* p, const char* end, bool hex) {
  while (p < end && (hex ? IsHexDigit(*p) : IsDigit(*p))) ++p;
  return p;
}

// The end of the digits and point of a mantissa from `p`, and whether it has a digit at all.
const char* MantissaEnd(const char* p, const char* end, bool hex, bool& digits) {
  const char* q = SkipDigits(p, end, hex);
  digits = q != p;
  if (q < end && *q == '.') {
    const char* fraction = q + 1;
    q = SkipDigits(fraction, end, hex);
    digits = digits || q != fraction;
  }
  return q;
}

// The end of an exponent (the letter, a sign, at least one digit) from `p`, or `p` when there is
// none: a letter without digits adds nothing to the number.
const char* ExponentEnd(const char* p, const char* end, char letter) {
  if (p == end || Lower(*p) != letter) return p;
  const char* q = p + 1;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  const char* digits = SkipDigits(q, end, false);
  return digits == q ? p : digits;
}

// Past an exponent letter at `p`, its sign and its digits.
const char* ExponentLetterEnd(const char* p, const char* end) {
  const char* q = p + 1;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  return SkipDigits(q, end, false);
}

// Whether a decimal number [begin, end) that fast_float took ends with an exponent: digits after
// the letter and a sign (the mantissa has no sign).
bool EndsWithExponent(const char* begin, const char* end) {
  const char* p = end;
  while (p > begin && IsDigit(p[-1])) --p;
  if (p > begin && (p[-1] == '+' || p[-1] == '-')) --p;
  return p > begin && Lower(p[-1]) == 'e';
}

// The binary exponent written after a hexadecimal mantissa's 'p' ([mantissaEnd, end) is the
// letter, a sign and digits, or empty), clamped far beyond every format and far from overflow.
long long WrittenExponent(const char* mantissaEnd, const char* end) {
  constexpr long long kLimit = 1LL << 40;
  if (mantissaEnd == end) return 0;
  const char* q = mantissaEnd + 1;  // past the letter
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  long long written = 0;
  for (; q < end && written < kLimit; ++q) written = written * 10 + (*q - '0');
  return negative ? -written : written;
}

// The value of a hexadecimal number after its "0x": digits, a point and a binary exponent.
double HexValue(const char* p, const char* end, bool negative) {
  bool digits = false;
  const char* mantissaEnd = MantissaEnd(p, end, true, digits);
  if (!digits) return Signed(negative, 0);  // "0x." is the 0 before the x
  const char* numberEnd = ExponentEnd(mantissaEnd, end, 'p');
  return Signed(negative,
                HexadecimalValue(p, mantissaEnd, WrittenExponent(mantissaEnd, numberEnd)));
}

}  // namespace

// The characters that the scan takes are those of glibc's scanf: after white space, a sign, then
// "nan", "inf" or "infinity", or a mantissa of digits and at most one point, begun by "0x" for a
// hexadecimal one, and an exponent letter (e, or p for hexadecimal) after a digit, with a sign
// right after the letter. The scan fails on a sign alone, on "0x" alone and on a mantissa without
// digits, and also on "in", "infi" to "infinit", and "n" or "na" as the start of "nan". The value
// is that of the longest number the taken characters begin with ("1e+" is 1, "0x.p" is 0).
DecimalRead ReadDecimal(const std::string& text) {
  DecimalRead read;
  const std::size_t n = text.size();
  std::size_t p = 0;
  while (p < n && IsSpace(text[p])) ++p;
  const std::size_t start = p;
  const bool sign = p < n && (text[p] == '+' || text[p] == '-');
  const bool negative = sign && text[p] == '-';
  if (sign && ++p == n) return read;

  if (p < n && Lower(text[p]) == 'n') {
    if (!WordAt(text, p, "nan")) return read;
    read.value = Signed(negative, std::numeric_limits<double>::quiet_NaN());
    read.read = true;
    read.span = {start, p + 3};
    return read;
  }
  if (p < n && Lower(text[p]) == 'i') {
    if (!WordAt(text, p, "inf")) return read;
    p += 3;
    if (p < n && Lower(text[p]) == 'i') {
      if (!WordAt(text, p, "inity")) return read;
      p += 5;
    }
    read.value = Signed(negative, std::numeric_limits<double>::infinity());
    read.read = true;
    read.span = {start, p};
    return read;
  }

  const char* const end = text.data() + n;
  const char* taken = nullptr;
  if (n - p >= 2 && text[p] == '0' && Lower(text[p + 1]) == 'x') {
    // The mantissa, then the letter, a sign and digits of an exponent: the letter and its sign
    // are taken even without digits after them, though they add nothing to the number.
    const char* const mantissa = text.data() + p + 2;
    bool digits = false;
    taken = MantissaEnd(mantissa, end, true, digits);
    if (digits && taken < end && Lower(*taken) == 'p') taken = ExponentLetterEnd(taken, end);
    if (taken == mantissa) return read;  // "0x" alone
    read.value = HexValue(mantissa, taken, negative);
  } else {
    // fast_float takes the same characters, but for the letter and sign of an exponent without
    // digits after a mantissa; a second sign it would take as its own.
    const char* const mantissa = text.data() + p;
    if (p == n || !(IsDigit(*mantissa) || *mantissa == '.')) return read;
    double magnitude = 0;
    taken = fast_float::from_chars(mantissa, end, magnitude).ptr;
    if (taken == mantissa) return read;  // a point without digits
    if (taken < end && Lower(*taken) == 'e' && !EndsWithExponent(mantissa, taken)) {
      taken = ExponentLetterEnd(taken, end);
    }
    read.value = Signed(negative, magnitude);
  }
  read.read = true;
  read.span = {start, static_cast<std::size_t>(taken - text.data())};
  return read;
}

double ScanDecimal(const std::string& text) {
  return ReadDecimal(text).value;
}

}  // namespace kelvarin
