// The value of a hexadecimal floating-point number, rounded once to binary64.
#include "hexadecimal_value.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "binary_formats.h"
#include "c_locale.h"

namespace kelvarin {

using formats::Binary64;

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kDigitBits = 4;
constexpr int kKeptDigits = 64 / kDigitBits;

// A mantissa as bits x 2^exponent: its first 16 significant digits, and whether any digit after
// them is not 0 (all that rounding needs of them).
struct Significand {
  std::uint64_t bits = 0;
  long long exponent = 0;
  bool sticky = false;
};

Significand ReadSignificand(const char* p, const char* end) {
  Significand s;
  int kept = 0;
  bool fraction = false;
  for (; p < end; ++p) {
    if (*p == '.') {
      fraction = true;
      continue;
    }
    const auto digit = static_cast<std::uint64_t>(c_locale::HexDigitValue(*p));
    if (kept == kKeptDigits) {
      s.sticky = s.sticky || digit != 0;
      if (!fraction) s.exponent += kDigitBits;
      continue;
    }
    if (fraction) s.exponent -= kDigitBits;
    if (kept == 0 && digit == 0) continue;  // a leading zero
    s.bits = s.bits << kDigitBits | digit;
    ++kept;
  }
  return s;
}

// m x 2^e, m not 0, with the sticky bit beyond m's last bit, rounded to nearest, ties to even.
double Rounded(std::uint64_t m, long long e, bool sticky) {
  const int lead = std::countl_zero(m);
  m <<= lead;
  const long long top = e - lead + 63;  // m x 2^e lies in [2^top, 2^(top+1))
  constexpr long long kLowestNormal = 1 - Binary64::kBias;
  constexpr int kNormalDrop = 64 - Binary64::kSignificandBits;
  if (top > Binary64::kBias) return std::numeric_limits<double>::infinity();
  const long long drop = kNormalDrop + (top < kLowestNormal ? kLowestNormal - top : 0);
  if (drop > 64) return 0;  // below half the least subnormal

  const Uint128 wide = m;
  auto kept = static_cast<std::uint64_t>(wide >> drop);
  const Uint128 rest = wide & ((Uint128{1} << drop) - 1);
  const Uint128 half = Uint128{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
  if (top < kLowestNormal) return std::bit_cast<double>(kept);  // 2^52 is the least normal
  long long exponent = top;
  if (kept >> Binary64::kSignificandBits) {  // rounded up to the next power of two
    kept >>= 1;
    ++exponent;
  }
  if (exponent > Binary64::kBias) return std::numeric_limits<double>::infinity();
  const auto biased = static_cast<std::uint64_t>(exponent + Binary64::kBias);
  return std::bit_cast<double>(Binary64::Pack(0, biased, kept & Binary64::kFractionMask));
}

}  // namespace

double HexadecimalValue(const char* digits, const char* mantissaEnd, long long written) {
  const Significand s = ReadSignificand(digits, mantissaEnd);
  if (s.bits == 0) return 0;
  return Rounded(s.bits, s.exponent + written, s.sticky);
}

}  // namespace kelvarin
