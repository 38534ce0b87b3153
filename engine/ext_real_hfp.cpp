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

// Quotient of c / 4 rounded toward minus infinity, for negative c too.
constexpr int FloorDiv4(int c) {
  return c >= 0 ? c / 4 : -((-c + 3) / 4);
}

}  // namespace

std::uint64_t CExtReal::GetHfp64() const {
  // Step 1: zero of either sign, and an IEEE subnormal, are the all-zero pattern.
  const std::uint16_t exponentField = Exponent();
  if (exponentField == 0) return 0;

  // Out of range: a NaN, then magnitudes too large or too small for the format.
  if (exponentField == Working::kIeeeSpecialExponent && m_fraction != 0) {
    return HfpLong::kLargestMagnitude;
  }
  const int c = exponentField - Working::kBias;
  const std::uint64_t sign = Sign() << HfpLong::kSignShift;
  if (c >= kBinaryExponentLimit) return sign | HfpLong::kLargestMagnitude;
  if (c < kLowestBinaryExponent) return 0;

  // Step 2: the significand with its leading 1 in bit 63, the lowest fraction bit dropped.
  const std::uint64_t m = (m_fraction >> 1) | (UINT64_C(1) << 63);

  // Step 3: split the binary exponent into a power of 16 and a remainder of 0 to 3.
  const int k = FloorDiv4(c);
  const int r = c - 4 * k;

  // Step 4: align so the leading 1 lies in the first hexadecimal digit.
  const std::uint64_t h = m >> (3 - r);

  // Steps 5 and 6: characteristic k + 1 biased by 64, and the top 56 bits of h.
  const auto characteristic = static_cast<std::uint64_t>(k + 1 + HfpLong::kBias);
  return sign | (characteristic << HfpLong::kFractionBits) | (h >> (64 - HfpLong::kFractionBits));
}

std::uint32_t CExtReal::GetHfp32() const {
  // The first six fraction digits of the long pattern: truncation toward zero.
  return static_cast<std::uint32_t>(GetHfp64() >> HfpShort::kShiftFromLong);
}

void CExtReal::SetHfp64(std::uint64_t pattern) {
  // Steps 1 and 2: a characteristic of 0 reads as positive zero; so does a fraction of 0.
  Clear();
  const std::uint64_t characteristic = HfpLong::Characteristic(pattern);
  std::uint64_t g = HfpLong::Fraction(pattern) << (64 - HfpLong::kFractionBits);
  if (characteristic == 0 || g == 0) return;

  // Steps 3 to 5: value = g / 2^63 x 2^(4x - 1), x the exponent of 16.
  const int x = static_cast<int>(characteristic) - HfpLong::kBias;
  int b = 4 * x - 1;

  // Step 6: normalise, so the leading 1 stands in bit 63.
  const int leadingZeros = std::countl_zero(g);
  g <<= leadingZeros;
  b -= leadingZeros;

  // Steps 7 and 8: the leading 1 leaves; the remaining bits stand left-aligned.
  Assign(HfpLong::Sign(pattern), static_cast<std::uint16_t>(b + Working::kBias), g << 1);
}

void CExtReal::SetHfp32(std::uint32_t pattern) {
  SetHfp64(static_cast<std::uint64_t>(pattern) << HfpShort::kShiftFromLong);
}
