// Conversions between the working value and System/360 hexadecimal floating point.
#include <bit>

#include "binary_formats.h"
#include "ext_real.h"

using formats::HfpLong;
using formats::HfpShort;
using formats::Working;

namespace {

// Binary exponents of the long format's range: magnitudes from 2^-260 up to 2^252.
constexpr int kLowestBinaryExponent = -260;
constexpr int kBinaryExponentLimit = 252;

// Every working value outside the long format's range, zero (E = 0) included, fails this one
// test, so that values within the range take no branch that mixed data mispredicts.
constexpr bool WithinRange(int c) {
  return static_cast<unsigned>(c - kLowestBinaryExponent) <
         static_cast<unsigned>(kBinaryExponentLimit - kLowestBinaryExponent);
}

}  // namespace

std::uint64_t CExtReal::GetHfp64() const {
  // Both the result within the range and the one outside it are computed, and one is selected:
  // mixed data would mispredict a branch between them.
  const std::uint16_t exponentField = Exponent();
  const int c = exponentField - Working::kBias;
  const std::uint64_t sign = Sign() << HfpLong::kSignShift;
  const bool within = WithinRange(c);

  // Outside the range: zero of either sign and an IEEE subnormal (E = 0) and magnitudes below
  // 2^-260 are the all-zero pattern; a NaN is the positive largest magnitude, and magnitudes from
  // 2^252 up, infinities included, the largest magnitude of their sign.
  const bool nan = exponentField == Working::kIeeeSpecialExponent && m_fraction != 0;
  const std::uint64_t largest = (nan ? 0 : sign) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = c >= kBinaryExponentLimit ? largest : 0;

  // Step 2: the significand with its leading 1 in bit 63, the lowest fraction bit dropped.
  const std::uint64_t m = (m_fraction >> 1) | (UINT64_C(1) << 63);

  // Step 3: split the binary exponent into a power of 16 and a remainder of 0 to 3; the shift
  // of a negative int rounds toward minus infinity.
  const int k = c >> 2;
  const int r = c & 3;

  // Step 4: align so the leading 1 lies in the first hexadecimal digit.
  const std::uint64_t h = m >> (3 - r);

  // Steps 5 and 6: characteristic k + 1 biased by 64, and the top 56 bits of h.
  const auto characteristic =
      static_cast<std::uint64_t>(k + 1 + HfpLong::kBias) & HfpLong::kCharacteristicMask;
  const std::uint64_t inside =
      sign | (characteristic << HfpLong::kFractionBits) | (h >> (64 - HfpLong::kFractionBits));
  return within ? inside : outside;
}

std::uint32_t CExtReal::GetHfp32() const {
  // The first six fraction digits of the long pattern: truncation toward zero.
  return static_cast<std::uint32_t>(GetHfp64() >> HfpShort::kShiftFromLong);
}

void CExtReal::SetHfp64(std::uint64_t pattern) {
  const std::uint64_t characteristic = HfpLong::Characteristic(pattern);
  std::uint64_t g = HfpLong::Fraction(pattern) << (64 - HfpLong::kFractionBits);
  // Steps 1 and 2: a characteristic of 0 reads as positive zero; so does a fraction of 0. The
  // choice is made by selection rather than by a branch, which mixed data would mispredict.
  const bool zero = characteristic == 0 || g == 0;

  // Steps 3 to 5: value = g / 2^63 x 2^(4x - 1), x the exponent of 16.
  const int x = static_cast<int>(characteristic) - HfpLong::kBias;
  int b = 4 * x - 1;

  // Step 6: normalise, so the leading 1 stands in bit 63 (a fraction of 0 is not shifted).
  const int leadingZeros = std::countl_zero(g) & 63;
  g <<= leadingZeros;
  b -= leadingZeros;

  // Steps 7 and 8: the leading 1 leaves; the remaining bits stand left-aligned.
  Assign(zero ? 0 : HfpLong::Sign(pattern),
         zero ? 0 : static_cast<std::uint16_t>(b + Working::kBias), zero ? 0 : g << 1);
}

void CExtReal::SetHfp32(std::uint32_t pattern) {
  SetHfp64(static_cast<std::uint64_t>(pattern) << HfpShort::kShiftFromLong);
}
