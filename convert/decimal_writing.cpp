// Decimal text as printf's "%lf" writes it: fixed notation with six decimals.
#include <kelvarin/decimal_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "binary_formats.h"

namespace kelvarin {

using formats::Binary64;

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kDecimals = 6;
constexpr std::uint64_t kScale = 1'000'000;  // 10^kDecimals
constexpr int kMostIntegerDigits = std::numeric_limits<double>::max_exponent10 + 1;
static_assert(kDecimalText == 1 + kMostIntegerDigits + 1 + kDecimals);

// The largest q for which m x 2^q, m a significand, fits 64 bits.
constexpr int kLargestShift =
    std::numeric_limits<std::uint64_t>::digits - Binary64::kSignificandBits;
// A significand times kScale is below 2^kScaledBits.
constexpr int kScaledBits = Binary64::kSignificandBits + std::bit_width(kScale);

// "00" to "99", so that digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// value, below 10^width, in exactly `width` digits.
char* PutDigits(char* out, std::uint64_t value, int width) {
  for (int at = width; at >= 2; at -= 2, value /= 100) {
    std::memcpy(out + at - 2, &kDigitPairs[2 * (value % 100)], 2);
  }
  if (width % 2 != 0) out[0] = static_cast<char>('0' + value);
  return out + width;
}

// A limb, below 10^9, in nine digits, from the most significant: the limb times 2^57 / 10^8
// (rounded up, an error below 10^-8 of the unit for every limb) has the first digit above bit 57
// and the fraction below, from which each multiplication by 100 lifts the next two digits.
char* PutLimb(char* out, std::uint32_t limb) {
  constexpr int kPoint = 57;
  constexpr std::uint64_t kFraction = (UINT64_C(1) << kPoint) - 1;
  std::uint64_t fixed = limb * ((UINT64_C(1) << kPoint) / 100'000'000 + 1);
  out[0] = static_cast<char>('0' + (fixed >> kPoint));
  for (int at = 1; at < 9; at += 2) {
    fixed = (fixed & kFraction) * 100;
    std::memcpy(out + at, &kDigitPairs[2 * (fixed >> kPoint)], 2);
  }
  return out + 9;
}

// 10^k for every k whose power fits 64 bits.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The digits of value without leading zeros (one 0 for 0), without a loop whose end the
// processor would mispredict: 1233 / 4096 is just below log10(2), so `guess` is the number of
// digits or one less.
int DigitCount(std::uint64_t value) {
  const auto guess = static_cast<std::size_t>((std::bit_width(value | 1) * 1233) >> 12);
  return static_cast<int>(guess) + ((value | 1) >= kPowersOfTen[guess] ? 1 : 0);
}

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
  out = PutDigits(out, integer, DigitCount(integer));
  *out++ = '.';
  return PutDigits(out, decimals, kDecimals);
}

// Limbs of nine decimal digits, least significant first, for the integers from 2^64 up.
constexpr std::uint32_t kLimb = 1'000'000'000;
constexpr int kLimbDigits = 9;
constexpr int kMostLimbs = kMostIntegerDigits / kLimbDigits + 1;

// The table holds 2^(kStepBits k) for every k up to the largest exponent of a finite binary64.
constexpr int kStepBits = 32;
constexpr int kLargestQ = static_cast<int>(Binary64::kExponentMax) - 1 - Binary64::kExponentOffset;
constexpr int kPowers = kLargestQ / kStepBits + 1;

// Calls visit(limbs, count) with 2^(kStepBits k) for k from 0 to kPowers - 1, each found from
// the one before by a pass that shifts every limb by 32 (a limb below 2^30 shifted by 32 and a
// carry below 2^33 fit 64 bits).
template <typename Visit>
constexpr void EachPowerOfTwo(Visit visit) {
  std::uint32_t limbs[kMostLimbs] = {1};
  int count = 1;
  for (int k = 0; k < kPowers; ++k) {
    visit(limbs, count);
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t shifted = (std::uint64_t{limbs[i]} << kStepBits) + carry;
      limbs[i] = static_cast<std::uint32_t>(shifted % kLimb);
      carry = shifted / kLimb;
    }
    for (; carry != 0; carry /= kLimb) limbs[count++] = static_cast<std::uint32_t>(carry % kLimb);
  }
}

constexpr int kTableLimbs = [] {
  int total = 0;
  EachPowerOfTwo([&total](const std::uint32_t*, int count) { total += count; });
  return total;
}();

// Power k has the limbs [start[k], start[k + 1]) of `limbs`.
struct PowersOfTwo {
  std::array<std::uint32_t, kTableLimbs> limbs{};
  std::array<std::uint16_t, kPowers + 1> start{};
};

constexpr PowersOfTwo kPowersOfTwo = [] {
  PowersOfTwo table;
  int k = 0;
  std::size_t at = 0;
  EachPowerOfTwo([&](const std::uint32_t* limbs, int count) {
    table.start[static_cast<std::size_t>(k++)] = static_cast<std::uint16_t>(at);
    for (int i = 0; i < count; ++i) table.limbs[at++] = limbs[i];
  });
  table.start[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(at);
  return table;
}();

// The integer m x 2^q in decimal, for q > kLargestShift: every binary64 value from 2^64 up is
// an integer. With q = kStepBits k + r, m x 2^r takes three limbs and is multiplied by the
// table's 2^(kStepBits k).
char* PutWholeNumber(char* out, std::uint64_t m, int q) {
  // The low part, m x 2^r: m's two limbs, each shifted by r < 32, stay below 2^64.
  const int r = q % kStepBits;
  const std::uint64_t low = (m % kLimb) << r;
  const std::uint64_t high = ((m / kLimb) << r) + low / kLimb;
  const std::uint64_t factor[3] = {low % kLimb, high % kLimb, high / kLimb};

  // Times the power of 2^32, column by column: three products below 10^18 and a carry fit 64 bits.
  const auto k = static_cast<std::size_t>(q / kStepBits);
  const std::uint32_t* power = &kPowersOfTwo.limbs[kPowersOfTwo.start[k]];
  const int powerLimbs = kPowersOfTwo.start[k + 1] - kPowersOfTwo.start[k];
  int count = powerLimbs + 3;
  std::uint64_t columns[kMostLimbs + 3];
  std::fill_n(columns, count, 0);
  for (int j = 0; j < powerLimbs; ++j) {
    for (int i = 0; i < 3; ++i) columns[i + j] += factor[i] * power[j];
  }
  std::uint32_t limbs[kMostLimbs + 3];
  std::uint64_t carry = 0;
  for (int j = 0; j < count; ++j) {
    const std::uint64_t column = columns[j] + carry;
    limbs[j] = static_cast<std::uint32_t>(column % kLimb);
    carry = column / kLimb;
  }
  while (limbs[count - 1] == 0) --count;

  // The digits: the leading limb without its leading zeros, every other one with all nine digits.
  out = PutDigits(out, limbs[count - 1], DigitCount(limbs[count - 1]));
  for (int i = count - 2; i >= 0; --i) out = PutLimb(out, limbs[i]);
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

char* PutDecimal(char* out, double value) {
  char* end = PutFixed(out, value);
  return end ? end : PutLarge(out, value);
}

void FormatDecimalInto(std::string& text, double value) {
  char fixed[kDecimalText];
  text.assign(fixed, PutDecimal(fixed, value));
}

std::string FormatDecimal(double value) {
  std::string text;
  FormatDecimalInto(text, value);
  return text;
}

}  // namespace kelvarin
