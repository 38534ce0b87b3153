// Writing one element of each format from the binary64 pattern a read gave, with the flags of
// what the writing did.
//
// binary64 takes the pattern as it is; binary32 rounds it to nearest, ties to even, on the
// processor's conversion (overflow to infinity, gradual underflow, a NaN quiet with the top 23
// fraction bits). System/360 long holds every binary64 value of its range exactly; short keeps
// the first six hexadecimal digits, truncated or rounded to nearest with ties to even. Both write
// zero as the all-zero pattern, a magnitude of 2^252 or more (infinities included) as the largest
// magnitude of its sign, any NaN as the positive largest magnitude, and a magnitude below 2^-260
// as zero, as CExtReal's GetHfp64 does.
#pragma once

#include <bit>
#include <cstdint>

#include "binary_formats.h"
#include "recode.h"
#include "recode_outcomes.h"
#include "recode_reads.h"

namespace recode {

using formats::Binary32;
using formats::Binary64;
using formats::HfpLong;
using formats::HfpShort;

struct ToBinary64 {
  using Word = std::uint64_t;

  // Every source but binary64 itself has its values in binary64's normal range.
  template <bool kVector>
  static Word Write(const Loaded& x, std::uint32_t& flags) {
    flags |= x.flags | Flag(x.signalling, kNanQuieted) | Flag(x.lostBits != 0, kRounded);
    return x.bits;
  }
};

struct ToBinary32 {
  using Word = std::uint32_t;

  // The bits that binary32 does not keep of a binary64 fraction.
  static constexpr std::uint64_t kNarrowedBits =
      (UINT64_C(1) << (Binary64::kFractionBits - Binary32::kFractionBits)) - 1;

  template <bool kVector>
  static Word Write(const Loaded& x, std::uint32_t& flags) {
    const float rounded = static_cast<float>(std::bit_cast<double>(x.bits));
    const auto result = std::bit_cast<std::uint32_t>(rounded);

    const std::uint64_t magnitude = x.bits & ~Binary64::kSignMask;
    const bool finite = magnitude < Binary64::kExponentMask;
    const bool nan = magnitude > Binary64::kExponentMask;
    const bool number = finite && magnitude != 0;  // a number that is not 0
    const bool inexact =
        std::bit_cast<std::uint64_t>(static_cast<double>(rounded)) != x.bits || x.lostBits != 0;
    const std::uint32_t resultMagnitude = result & ~Binary32::kSignMask;
    const bool toInfinity = resultMagnitude == Binary32::kExponentMask;
    const bool toZero = resultMagnitude == 0;
    const bool roundedNumber = number && inexact && !toZero && !toInfinity;

    flags |=
        x.flags | Flag(finite && toInfinity, kOverflowed) |
        Flag(number && toZero, kUnderflowedToZero) | Flag(roundedNumber, kRounded) |
        Flag(roundedNumber && resultMagnitude < Binary32::kHiddenBit, kUnderflowedToSubnormal) |
        Flag(x.signalling, kNanQuieted) |
        Flag(nan && (x.bits & kNarrowedBits) != 0, kNanPayloadTruncated);
    return result;
  }
};

// kVector: for the vectorized loop, which shifts each lane by its own count; the scalar loop
// multiplies by a power of 2 instead, since a shift by a count in a register costs it more.
template <bool kVector>
std::uint64_t Times2ToThe(std::uint64_t value, int exponent) {
  static constexpr std::uint64_t kPowers[HfpLong::kDigitBits] = {1, 2, 4, 8};
  return kVector ? value << exponent : value * kPowers[exponent];
}

// The long pattern of a binary64 one, as GetHfp64 writes it: exact within the range.
template <bool kVector>
std::uint64_t HfpLongFromDoubleBits(std::uint64_t p) {
  const std::uint64_t e = Binary64::Exponent(p);
  const int c = static_cast<int>(e) - Binary64::kBias;
  const std::uint64_t sign = p & Binary64::kSignMask;

  // Outside the range (zeros and subnormals too): as GetHfp64 writes such values.
  const bool nan = e == Binary64::kExponentMax && Binary64::Fraction(p) != 0;
  const std::uint64_t largest = (sign & Mask64(!nan)) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = largest & Mask64(c >= HfpLong::kBinaryExponentLimit);
  const std::uint64_t within = Mask64(HfpLong::WithinRange(c));

  // Within: c = 4k + r; the 53-bit significand shifted left by r fills the 56-bit fraction with
  // a first hexadecimal digit that is not 0, and the characteristic is k + 1 biased by 64.
  const std::uint64_t significand = Binary64::Fraction(p) | Binary64::kHiddenBit;
  const auto characteristic =
      static_cast<std::uint64_t>((c >> HfpLong::kDigitShift) + 1 + HfpLong::kBias) &
      HfpLong::kCharacteristicMask;
  const std::uint64_t inside = sign | characteristic << HfpLong::kFractionBits |
                               Times2ToThe<kVector>(significand, c & (HfpLong::kDigitBits - 1));
  return (inside & within) | (outside & ~within);
}

// What writing a binary64 pattern to System/360 does, but for the digits a short result drops:
// `carriedOut` is a rounding up from the largest magnitude, which stays the largest.
inline std::uint32_t HfpWriteFlags(const Loaded& x, std::uint64_t resultCharacteristic,
                                   bool digitsDropped, bool carriedOut) {
  const std::uint64_t e = Binary64::Exponent(x.bits);
  const int c = static_cast<int>(e) - Binary64::kBias;
  const bool nan = e == Binary64::kExponentMax && Binary64::Fraction(x.bits) != 0;
  const bool within = HfpLong::WithinRange(c);
  const bool beyond = c >= HfpLong::kBinaryExponentLimit;  // infinities and NaNs too
  const bool rounded = within && !carriedOut && (digitsDropped || x.lostBits != 0);
  return x.flags | Flag((beyond && !nan) || carriedOut, kOverflowed) | Flag(nan, kNanAsLargest) |
         Flag(!within && !beyond && (x.bits & ~Binary64::kSignMask) != 0, kUnderflowedToZero) |
         Flag(x.bits == Binary64::kSignMask, kZeroSignDropped) | Flag(rounded, kRounded) |
         Flag(within && resultCharacteristic == 0, kCharacteristicZeroWritten);
}

struct ToHfpLong {
  using Word = std::uint64_t;

  template <bool kVector>
  static Word Write(const Loaded& x, std::uint32_t& flags) {
    const std::uint64_t result = HfpLongFromDoubleBits<kVector>(x.bits);
    flags |= HfpWriteFlags(x, HfpLong::Characteristic(result), false, false);
    return result;
  }
};

template <Rounding kRounding>
struct ToHfpShort {
  using Word = std::uint32_t;

  template <bool kVector>
  static Word Write(const Loaded& x, std::uint32_t& flags) {
    // The first six digits of the long pattern, and the eight it drops.
    const std::uint64_t longPattern = HfpLongFromDoubleBits<kVector>(x.bits);
    std::uint32_t result = static_cast<std::uint32_t>(longPattern >> HfpShort::kShiftFromLong);
    const auto dropped = static_cast<std::uint32_t>(longPattern);
    bool carriedOut = false;
    if constexpr (kRounding == Rounding::kNearest) {
      // Round: up beyond half of the last kept digit, and at half to an even last digit. Only
      // within the range: the patterns outside it drop nothing that counts.
      static constexpr std::uint32_t kHalf = UINT32_C(1) << (HfpShort::kShiftFromLong - 1);
      const bool within =
          HfpLong::WithinRange(static_cast<int>(Binary64::Exponent(x.bits)) - Binary64::kBias);
      const bool up = within && (dropped > kHalf || (dropped == kHalf && (result & 1) != 0));
      // Up from the largest magnitude would carry into the sign bit: 2^252 is beyond the range.
      carriedOut = up && (result & HfpShort::kLargestMagnitude) == HfpShort::kLargestMagnitude;
      const bool increment = up && !carriedOut;
      result += static_cast<std::uint32_t>(increment);
      // A carry out of the fraction has moved to the characteristic: 16^c x 1/16.
      result |= HfpShort::kFirstDigitOne & Mask32(increment && HfpShort::Fraction(result) == 0);
    }
    flags |= HfpWriteFlags(x, HfpShort::Characteristic(result), dropped != 0, carriedOut);
    return result;
  }
};

}  // namespace recode
