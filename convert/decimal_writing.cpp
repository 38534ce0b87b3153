// Decimal text as printf's "%lf" writes it: fixed notation with six decimals.
#include <kelvarin/decimal_text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

char* PutIntegerAndDecimals(char* out, std::uint64_t integer, std::uint64_t decimals);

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
  return PutIntegerAndDecimals(out, integer, decimals);
}

// Limbs of eight decimal digits, least significant first, for the integers from 2^64 up: two of
// them make the sixteen digits of one vector.
constexpr std::uint32_t kLimb = 100'000'000;
constexpr int kLimbDigits = 8;
constexpr int kMostLimbs = kMostIntegerDigits / kLimbDigits + 1;

// The table holds 2^(kStepBits k) for every k up to the largest exponent of a finite binary64;
// a step of 26 bits keeps m x 2^r, r below it, within three limbs (2^79 < 10^24).
constexpr int kStepBits = 26;
constexpr int kLargestQ = static_cast<int>(Binary64::kExponentMax) - 1 - Binary64::kExponentOffset;
constexpr int kPowers = kLargestQ / kStepBits + 1;

// Calls visit(limbs, count) with 2^(kStepBits k) for k from 0 to kPowers - 1, each found from
// the one before by a pass that shifts every limb by kStepBits (a limb below 2^27 shifted by 26
// and a carry below 2^27 fit 64 bits).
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

// Each power is laid out between two zero limbs on either side, so that the product's columns
// take the same three terms at its ends as in its middle.
constexpr int kPadLimbs = 2;

constexpr int kTableLimbs = [] {
  int total = kPadLimbs;
  EachPowerOfTwo([&total](const std::uint32_t*, int count) { total += count + kPadLimbs; });
  return total;
}();

// Power k has the limbs [start[k], start[k + 1] - kPadLimbs) of `limbs`.
struct PowersOfTwo {
  std::array<std::uint32_t, kTableLimbs> limbs{};
  std::array<std::uint16_t, kPowers + 1> start{};
};

constexpr PowersOfTwo kPowersOfTwo = [] {
  PowersOfTwo table;
  int k = 0;
  std::size_t at = kPadLimbs;
  EachPowerOfTwo([&](const std::uint32_t* limbs, int count) {
    table.start[static_cast<std::size_t>(k++)] = static_cast<std::uint16_t>(at);
    for (int i = 0; i < count; ++i) table.limbs[at++] = limbs[i];
    at += kPadLimbs;
  });
  table.start[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(at);
  return table;
}();

#ifdef __SSE2__
// The eight digits of value, below 10^8, one in each 16-bit lane: its two halves of four digits
// (value / 10^4 as value * ceil(2^45 / 10^4) >> 45), each in four lanes, divided there by 1000,
// 100, 10 and 1 through multiplications that keep the high half, less ten times the lane before.
// Every value below 10^8 is checked to give its digits.
__m128i EightDigits(std::uint32_t value) {
  const __m128i whole = _mm_cvtsi32_si128(static_cast<int>(value));
  const __m128i high = _mm_srli_epi64(_mm_mul_epu32(whole, _mm_set1_epi32(-0x2E48E8A7)), 45);
  const __m128i low = _mm_sub_epi32(whole, _mm_mul_epu32(high, _mm_set1_epi32(10'000)));
  const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);  // times 4, below 2^16
  const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
  const __m128i spread = _mm_unpacklo_epi32(pairs, pairs);
  // (4x * 8389 >> 16) >> 9 is x / 1000, (4x * 5243 >> 16) >> 5 is x / 100, (4x * 13108 >> 16) >> 3
  // is x / 10 and (4x * 2^15 >> 16) >> 1 is x, for every x below 10^4.
  const __m128i reciprocals =
      _mm_setr_epi16(8389, 5243, 13108, -0x8000, 8389, 5243, 13108, -0x8000);
  const __m128i shifts =
      _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -0x8000, 1 << 7, 1 << 11, 1 << 13, -0x8000);
  const __m128i leading = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, reciprocals), shifts);
  return _mm_sub_epi16(leading, _mm_slli_epi64(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), 16));
}
#endif

// integer, without leading zeros, the point and the six decimals; may change the eight bytes
// after the text.
char* PutIntegerAndDecimals(char* out, std::uint64_t integer, std::uint64_t decimals) {
#ifdef __SSE2__
  constexpr std::uint64_t kTwoLimbs = std::uint64_t{kLimb} * kLimb;
  if (integer < kTwoLimbs) {
    // Sixteen digits from one vector, shifted past the leading zeros, then the point and the
    // decimals as one word: stores of fixed widths, where a loop by the count of digits would
    // end at a mispredicted branch.
    const int count = DigitCount(integer);
    const __m128i ascii = _mm_set1_epi8('0');
    const __m128i digits =
        _mm_add_epi8(_mm_packus_epi16(EightDigits(static_cast<std::uint32_t>(integer / kLimb)),
                                      EightDigits(static_cast<std::uint32_t>(integer % kLimb))),
                     ascii);
    Uint128 text;
    std::memcpy(&text, &digits, sizeof text);
    text >>= 8 * (16 - count);  // the first character is the lowest byte
    std::memcpy(out, &text, sizeof text);
    out += count;
    // "00dddddd" as a word, the first character its lowest byte, made ".dddddd" and a zero.
    const __m128i eight = _mm_add_epi8(
        _mm_packus_epi16(EightDigits(static_cast<std::uint32_t>(decimals)), _mm_setzero_si128()),
        ascii);
    const auto point = (static_cast<std::uint64_t>(_mm_cvtsi128_si64(eight)) >> 16 << 8) | '.';
    std::memcpy(out, &point, sizeof point);
    return out + 1 + kDecimals;
  }
#endif
  out = PutDigits(out, integer, DigitCount(integer));
  *out++ = '.';
  return PutDigits(out, decimals, kDecimals);
}

// Limbs [0, count) in eight digits each, from the most significant.
char* PutLimbs(char* out, const std::uint32_t* limbs, int count) {
  int i = count - 1;
#ifdef __SSE2__
  for (; i >= 1; i -= 2) {
    const __m128i digits = _mm_packus_epi16(EightDigits(limbs[i]), EightDigits(limbs[i - 1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
    out += 16;
  }
#endif
  for (; i >= 0; --i) out = PutDigits(out, limbs[i], kLimbDigits);
  return out;
}

// The integer m x 2^q in decimal, for q > kLargestShift: every binary64 value from 2^64 up is
// an integer. With q = kStepBits k + r, m x 2^r takes three limbs and is multiplied by the
// table's 2^(kStepBits k).
char* PutWholeNumber(char* out, std::uint64_t m, int q) {
  // The low part, m x 2^r: m's two limbs, each shifted by r < 26, stay below 2^53.
  const int r = q % kStepBits;
  const std::uint64_t low = (m % kLimb) << r;
  const std::uint64_t high = ((m / kLimb) << r) + low / kLimb;
  const std::uint64_t factor[3] = {low % kLimb, high % kLimb, high / kLimb};

  // Times the power of 2^26, column by column: three products below 10^16 and a carry fit 64 bits.
  const auto k = static_cast<std::size_t>(q / kStepBits);
  const std::uint32_t* power = &kPowersOfTwo.limbs[kPowersOfTwo.start[k]];
  const int powerLimbs = kPowersOfTwo.start[k + 1] - kPadLimbs - kPowersOfTwo.start[k];
  std::uint32_t limbs[kMostLimbs + 3];
  std::uint64_t carry = 0;
  int count = 0;
  for (; count < powerLimbs + 2; ++count) {
    const std::uint64_t column = factor[0] * power[count] + factor[1] * power[count - 1] +
                                 factor[2] * power[count - 2] + carry;
    limbs[count] = static_cast<std::uint32_t>(column % kLimb);
    carry = column / kLimb;
  }
  limbs[count++] = static_cast<std::uint32_t>(carry);
  while (limbs[count - 1] == 0) --count;

  // The digits: the leading limb without its leading zeros, every other one with all eight.
  out = PutDigits(out, limbs[count - 1], DigitCount(limbs[count - 1]));
  return PutLimbs(out, limbs, count - 1);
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
