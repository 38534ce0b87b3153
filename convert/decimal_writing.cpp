// Decimal text as printf's "%lf" writes it: fixed notation with six decimals.
#include "decimal_text.h"

#include <bit>
#include <charconv>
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

}  // namespace

void FormatDecimalInto(std::string& text, double value) {
  char fixed[32];
  if (const char* end = PutFixed(fixed, value)) {
    text.assign(fixed, static_cast<std::size_t>(end - fixed));
    return;
  }
  // From 2^64 up, infinities and NaNs: std::to_chars, exact on every build, which spells a NaN
  // "nan" or "-nan" by its sign.
  char wide[kWidestFixed];
  const std::to_chars_result written =
      std::to_chars(wide, wide + sizeof wide, value, std::chars_format::fixed, kDecimals);
  text.assign(wide, written.ptr);
}

std::string FormatDecimal(double value) {
  std::string text;
  FormatDecimalInto(text, value);
  return text;
}
