// The correctly rounded binary64 value of hexadecimal floating text, worked out in integers.
#include "exact_hex.h"

#include <algorithm>
#include <bit>

#include "binary_formats.h"

namespace kelvarin {

using formats::Binary64;

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kDigitBits = 4;
// Significant digits kept exactly: 120 bits, far more than the 53 of a result and the one below.
constexpr int kKeptDigits = 30;
// Exponents are clamped here: far beyond every result, far from overflowing the arithmetic.
constexpr long long kExponentClamp = 1'000'000'000'000LL;
// The quantum of the subnormals and of the smallest normals.
constexpr int kLowestQuantum = 1 - Binary64::kExponentOffset;

int BitWidth(Uint128 n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                    : std::bit_width(static_cast<std::uint64_t>(n)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number as significand x 2^exponent, exactly when `sticky` is false, and otherwise a little
// more: digits beyond the kept ones that are not all 0.
struct Scaled {
  Uint128 significand = 0;
  long long exponent = 0;
  bool sticky = false;
};

Scaled ScaledOf(std::string_view text) {
  Scaled s;
  int kept = 0;
  std::size_t at = 0;
  bool fraction = false;
  for (; at < text.size(); ++at) {
    if (text[at] == '.' && !fraction) {
      fraction = true;
      continue;
    }
    const int digit = HexDigit(text[at]);
    if (digit < 0) break;
    if (s.significand == 0 && digit == 0) {
      if (fraction) s.exponent -= kDigitBits;  // a leading zero: only its place counts
    } else if (kept < kKeptDigits) {
      s.significand = s.significand << kDigitBits | static_cast<unsigned>(digit);
      ++kept;
      if (fraction) s.exponent -= kDigitBits;
    } else {
      s.sticky = s.sticky || digit != 0;
      if (!fraction) s.exponent += kDigitBits;
    }
  }
  if (at < text.size() && (text[at] == 'p' || text[at] == 'P')) {
    std::size_t q = at + 1;
    const bool negative = q < text.size() && text[q] == '-';
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
    long long written = 0;
    bool digits = false;
    for (; q < text.size() && text[q] >= '0' && text[q] <= '9'; ++q) {
      written = std::min(kExponentClamp, written * 10 + (text[q] - '0'));
      digits = true;
    }
    if (digits) s.exponent += negative ? -written : written;
  }
  return s;
}

}  // namespace

std::uint64_t ExactHexBits(std::string_view text, bool negative) {
  const std::uint64_t sign = negative ? Binary64::kSignMask : 0;
  const Scaled s = ScaledOf(text);
  if (s.significand == 0) return sign;

  // The quantum of the result: 2^-52 of its leading bit, or the subnormals' 2^-1074.
  const long long leading = s.exponent + BitWidth(s.significand) - 1;
  if (leading > Binary64::kBias) return sign | Binary64::kExponentMask;
  long long quantum = std::max<long long>(leading - Binary64::kFractionBits, kLowestQuantum);
  const long long dropped = quantum - s.exponent;  // bits of the significand below the quantum

  Uint128 units = 0;  // the result in quanta
  if (dropped <= 0) {
    units = s.significand << -dropped;  // exact: it fits 53 bits
  } else if (dropped < 128) {
    const Uint128 one = 1;
    units = s.significand >> dropped;
    const Uint128 rest = s.significand & ((one << dropped) - 1);
    const Uint128 half = one << (dropped - 1);
    if (rest > half || (rest == half && (s.sticky || (units & 1) != 0))) ++units;
  }  // else the significand is below half a quantum: the result is 0
  if (units == static_cast<Uint128>(Binary64::kHiddenBit) << 1) {
    units >>= 1;  // rounded up to the next power of two
    ++quantum;
  }
  if (units < Binary64::kHiddenBit) return sign | static_cast<std::uint64_t>(units);  // subnormal
  const long long biased = quantum + Binary64::kExponentOffset;
  if (biased >= static_cast<long long>(Binary64::kExponentMax)) {
    return sign | Binary64::kExponentMask;
  }
  return Binary64::Pack(negative ? 1 : 0, static_cast<std::uint64_t>(biased),
                        static_cast<std::uint64_t>(units) & Binary64::kFractionMask);
}

}  // namespace kelvarin
