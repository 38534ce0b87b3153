// Array conversions between System/360 long patterns and binary64, without a working value.
#include <bit>

#include "binary_formats.h"
#include "bulk.h"

using formats::Binary64;
using formats::HfpLong;

namespace {

// The long format's range in binary exponents: magnitudes from 2^-260 up to 2^252.
constexpr int kLowestBinaryExponent = -260;
constexpr int kBinaryExponentLimit = 252;

// The working value's two steps fold into one: the System/360 fraction, normalised, is the
// binary64 significand cut to 53 bits, and its exponent needs no working bias in between.
std::uint64_t DoubleBitsFromHfp64(std::uint64_t pattern) {
  const std::uint64_t characteristic = HfpLong::Characteristic(pattern);
  const std::uint64_t fraction = HfpLong::Fraction(pattern);
  const bool zero = characteristic == 0 || fraction == 0;

  // Leading zero bits of the fraction within its 56 bits; the leading 1 goes to bit 63, then
  // the 52 bits after it are kept (bits shifted out are truncated).
  const int shift = (std::countl_zero(fraction) & 63);
  const std::uint64_t f =
      ((fraction << shift) >> (63 - Binary64::kFractionBits)) & Binary64::kFractionMask;

  // Value = 1.f x 2^(4 x (characteristic - 64) - 1 - (shift - 8)).
  const auto e = static_cast<std::uint64_t>(4 * static_cast<int>(characteristic) -
                                            4 * HfpLong::kBias + 7 - shift + Binary64::kBias);
  const std::uint64_t bits = (pattern & (UINT64_C(1) << 63)) | e << Binary64::kFractionBits | f;
  return zero ? 0 : bits;
}

std::uint64_t Hfp64FromDoubleBits(std::uint64_t p) {
  const std::uint64_t e = Binary64::Exponent(p);
  const int c = static_cast<int>(e) - Binary64::kBias;
  const std::uint64_t sign = p & (UINT64_C(1) << 63);

  // Outside the range (zeros and subnormals too): as GetHfp64 writes such values.
  const bool nan = e == Binary64::kExponentMax && Binary64::Fraction(p) != 0;
  const std::uint64_t largest = (nan ? 0 : sign) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = c >= kBinaryExponentLimit ? largest : 0;
  const bool within = static_cast<unsigned>(c - kLowestBinaryExponent) <
                      static_cast<unsigned>(kBinaryExponentLimit - kLowestBinaryExponent);

  // Within: c = 4k + r; the 53-bit significand shifted left by r fills the 56-bit fraction with
  // a first hexadecimal digit that is not 0, and the characteristic is k + 1 biased by 64.
  const std::uint64_t significand = Binary64::Fraction(p) | UINT64_C(1) << Binary64::kFractionBits;
  const auto characteristic =
      static_cast<std::uint64_t>((c >> 2) + 1 + HfpLong::kBias) & HfpLong::kCharacteristicMask;
  const std::uint64_t inside =
      sign | characteristic << HfpLong::kFractionBits | significand << (c & 3);
  return within ? inside : outside;
}

}  // namespace

void DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values) {
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    values[i] = std::bit_cast<double>(DoubleBitsFromHfp64(patterns[i]));
  }
}

void Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    patterns[i] = Hfp64FromDoubleBits(std::bit_cast<std::uint64_t>(values[i]));
  }
}
