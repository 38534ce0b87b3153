// Decimal text as printf's "%lf" writes it: fixed notation with six decimals.
#include "decimal_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "binary_formats.h"

using formats::Binary64;

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kDecimals = 6;
constexpr std::uint64_t kScale = 1'000'000;  // 10^kDecimals
// The longest text: a sign, the 309 integer digits of the largest binary64, the point and the
// decimals.
constexpr std::size_t kWidestFixed =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + kDecimals;

// The largest q for which m x 2^q, m a significand, fits 64 bits.
constexpr int kLargestShift =
    std::numeric_limits<std::uint64_t>::digits - Binary64::kSignificandBits;
// A significand times kScale is below 2^kScaledBits.
constexpr int kScaledBits = Binary64::kSignificandBits + std::bit_width(kScale);

// Fixed notation with six decimals, exactly as printf's "%lf" writes it: the value is m x 2^q,
// and the decimals are m x 2^q x 10^6 rounded to the nearest integer, ties to even, which is how
// the C library rounds the exact binary value. Covers the finite values below 2^64, whose integer
// part fits 64 bits; returns nullptr for any other value. Writes at most 28 characters.
char* PutFixed(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t exponent = Binary64::Exponent(bits);
  const std::uint64_t fraction = Binary64::Fraction(bits);
  if (exponent == Binary64::kExponentMax) return nullptr;
  const auto biased = static_cast<int>(exponent);
  const std::uint64_t m = biased == 0 ? fraction : fraction | Binary64::kHiddenBit;
  const int q = (biased == 0 ? 1 : biased) - Binary64::kExponentOffset;
  if (q > kLargestShift) return nullptr;

  std::uint64_t integer = 0;
  std::uint64_t decimals = 0;
  if (q >= 0) {
    integer = m << q;
  } else {
    // Split m x 2^q into its integer part and its fraction r / 2^s, then scale the fraction.
    const int s = -q;
    Uint128 scaled;
    if (s < 64) {
      integer = m >> s;
      scaled = static_cast<Uint128>(m & ((UINT64_C(1) << s) - 1)) * kScale;
    } else {
      scaled = static_cast<Uint128>(m) * kScale;
    }
    // scaled < 2^kScaledBits: for a larger s the decimals are 0 and the rest is below one half.
    if (s <= kScaledBits) {
      decimals = static_cast<std::uint64_t>(scaled >> s);
      const Uint128 rest = scaled & ((static_cast<Uint128>(1) << s) - 1);
      const Uint128 half = static_cast<Uint128>(1) << (s - 1);
      if (rest > half || (rest == half && (decimals & 1) != 0)) ++decimals;
      if (decimals == kScale) {
        decimals = 0;
        ++integer;
      }
    }
  }

  if (Binary64::Sign(bits)) *out++ = '-';
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  } while (integer != 0);
  while (count > 0) *out++ = digits[--count];
  *out++ = '.';
  for (int i = kDecimals - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  return out + kDecimals;
}

// The integer m x 2^q in decimal, for q > kLargestShift: every binary64 value from 2^64 up is
// an integer. Limbs of nine decimal digits, least significant first, are doubled up to 32 times a
// pass (a limb below 2^30 shifted by 32 and a carry below 2^33 fit 64 bits).
char* PutWholeNumber(char* out, std::uint64_t m, int q) {
  constexpr std::uint32_t kLimb = 1'000'000'000;
  constexpr int kLimbDigits = 9;
  std::uint32_t limbs[(std::numeric_limits<double>::max_exponent10 + 1) / kLimbDigits + 1];
  int count = 0;
  for (; m != 0; m /= kLimb) limbs[count++] = static_cast<std::uint32_t>(m % kLimb);
  for (; q > 0; q -= 32) {
    const int step = std::min(q, 32);
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t doubled = (std::uint64_t{limbs[i]} << step) + carry;
      limbs[i] = static_cast<std::uint32_t>(doubled % kLimb);
      carry = doubled / kLimb;
    }
    for (; carry != 0; carry /= kLimb) limbs[count++] = static_cast<std::uint32_t>(carry % kLimb);
  }
  // The leading limb without its leading zeros, every other one with all nine digits.
  char digits[kLimbDigits];
  int leading = 0;
  for (std::uint32_t top = limbs[count - 1]; top != 0; top /= 10) {
    digits[leading++] = static_cast<char>('0' + top % 10);
  }
  while (leading > 0) *out++ = digits[--leading];
  for (int i = count - 2; i >= 0; --i) {
    std::uint32_t limb = limbs[i];
    for (int d = kLimbDigits - 1; d >= 0; --d, limb /= 10) {
      out[d] = static_cast<char>('0' + limb % 10);
    }
    out += kLimbDigits;
  }
  return out;
}

// "%lf" of the values PutFixed leaves: from 2^64 up, infinities and NaNs, which glibc spells
// "inf" and "nan" with a minus sign for a negative sign bit.
char* PutLarge(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t exponent = Binary64::Exponent(bits);
  const std::uint64_t fraction = Binary64::Fraction(bits);
  if (Binary64::Sign(bits)) *out++ = '-';
  if (exponent == Binary64::kExponentMax) {
    const char* word = fraction == 0 ? "inf" : "nan";
    return std::copy(word, word + 3, out);
  }
  const int q = static_cast<int>(exponent) - Binary64::kExponentOffset;
  out = PutWholeNumber(out, fraction | Binary64::kHiddenBit, q);
  *out++ = '.';
  return std::fill_n(out, kDecimals, '0');
}

}  // namespace

void FormatDecimalInto(std::string& text, double value) {
  char fixed[kWidestFixed];
  const char* end = PutFixed(fixed, value);
  if (!end) end = PutLarge(fixed, value);
  text.assign(fixed, static_cast<std::size_t>(end - fixed));
}

std::string FormatDecimal(double value) {
  std::string text;
  FormatDecimalInto(text, value);
  return text;
}
