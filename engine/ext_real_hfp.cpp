// Conversions between the working value and System/360 hexadecimal floating point.
#include <bit>

#include <kelvarin/ext_real.h>
#include "binary_formats.h"

namespace kelvarin {

using formats::HfpLong;
using formats::HfpShort;
using formats::Working;

std::uint64_t CExtReal::GetHfp64() const {
  // Both the result within the range and the one outside it are computed; one is returned.
  const std::uint16_t exponentField = Exponent();
  const int c = exponentField - Working::kBias;
  const std::uint64_t sign = Sign() << HfpLong::kSignShift;
  const bool within = HfpLong::WithinRange(c);

  // Outside the range: zero of either sign and an IEEE subnormal (E = 0) and magnitudes below
  // 2^-260 are the all-zero pattern; a NaN is the positive largest magnitude, and magnitudes from
  // 2^252 up, infinities included, the largest magnitude of their sign.
  const bool nan = exponentField == Working::kIeeeSpecialExponent && m_fraction != 0;
  const std::uint64_t largest = (nan ? 0 : sign) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = c >= HfpLong::kBinaryExponentLimit ? largest : 0;

  // Significand: the leading 1 in bit 63, the lowest fraction bit dropped.
  const std::uint64_t m = (m_fraction >> 1) | Working::kLeadingOne;

  // Split: c = 4k + r with r from 0 to 3; the shift of a negative int rounds toward minus
  // infinity.
  const int k = c >> HfpLong::kDigitShift;
  const int r = c & (HfpLong::kDigitBits - 1);

  // Align: the leading 1 moves into the first hexadecimal digit.
  const std::uint64_t h = m >> (HfpLong::kDigitBits - 1 - r);

  // Pack: characteristic k + 1 biased by 64, and the top 56 bits of h.
  const auto characteristic =
      static_cast<std::uint64_t>(k + 1 + HfpLong::kBias) & HfpLong::kCharacteristicMask;
  const std::uint64_t inside =
      sign | (characteristic << HfpLong::kFractionBits) | (h >> Working::kHfpLongFractionShift);
  return within ? inside : outside;
}

std::uint32_t CExtReal::GetHfp32() const {
  // The first six fraction digits of the long pattern: truncation toward zero.
  return static_cast<std::uint32_t>(GetHfp64() >> HfpShort::kShiftFromLong);
}

void CExtReal::SetHfp64(std::uint64_t pattern) {
  const std::uint64_t characteristic = HfpLong::Characteristic(pattern);
  std::uint64_t g = HfpLong::Fraction(pattern) << Working::kHfpLongFractionShift;
  // Zero: a characteristic of 0 reads as positive zero; so does a fraction of 0.
  const bool zero = characteristic == 0 || g == 0;

  // Scale: value = g / 2^63 x 2^(4x - 1), x the exponent of 16.
  const int x = static_cast<int>(characteristic) - HfpLong::kBias;
  int b = HfpLong::kDigitBits * x - 1;

  // Normalise: the leading 1 moves to bit 63 (a fraction of 0 is not shifted).
  const int leadingZeros = std::countl_zero(g) & (Working::kFractionBits - 1);
  g <<= leadingZeros;
  b -= leadingZeros;

  // Store: the leading 1 leaves; the remaining bits stand left-aligned.
  Assign(zero ? 0 : HfpLong::Sign(pattern),
         zero ? 0 : static_cast<std::uint16_t>(b + Working::kBias), zero ? 0 : g << 1);
}

void CExtReal::SetHfp32(std::uint32_t pattern) {
  SetHfp64(static_cast<std::uint64_t>(pattern) << HfpShort::kShiftFromLong);
}

}  // namespace kelvarin
