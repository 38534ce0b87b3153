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

#include <kelvarin/recode.h>
#include "binary_formats.h"
#include "recode_outcomes.h"
#include "recode_reads.h"

namespace kelvarin::recode {

using formats::Binary32;
using formats::Binary64;
using formats::HfpLong;
using formats::HfpShort;

// Magnitudes and exponent fields are below 2^63, so they compare as signed numbers: AVX2 has a
// signed 64-bit comparison and none that is unsigned.
[[gnu::always_inline]] inline std::int64_t Signed(std::uint64_t value) {
  return static_cast<std::int64_t>(value);
}

struct ToBinary64 {
  static constexpr int kTallyGroups = kDialogGroups;
  using Word = std::uint64_t;

  // Every source but binary64 itself has its values in binary64's normal range.
  template <class From, bool kVector>
  [[gnu::always_inline]] static Word Write(const Loaded& x, std::uint64_t& flags) {
    flags = x.flags;
    if constexpr (From::kCuts) flags |= Flag64(x.lostBits != 0, kRounded);
    return x.bits;
  }
};

struct ToBinary32 {
  static constexpr int kTallyGroups = kDialogGroups;
  using Word = std::uint32_t;

  // The bits that binary32 does not keep of a binary64 fraction.
  static constexpr std::uint64_t kNarrowedBits =
      (UINT64_C(1) << (Binary64::kFractionBits - Binary32::kFractionBits)) - 1;
  // binary32's smallest normal magnitude, 2^-126, as a binary64 pattern.
  static constexpr std::int64_t kSmallestNormal =
      static_cast<std::int64_t>(Binary64::kBias - Binary32::kBias + 1) << Binary64::kFractionBits;
  static constexpr auto kInfinity = static_cast<std::int64_t>(Binary64::kExponentMask);

  template <class From, bool kVector>
  [[gnu::always_inline]] static Word Write(const Loaded& x, std::uint64_t& flags) {
    const float rounded = static_cast<float>(std::bit_cast<double>(x.bits));
    // What the result is, told by its exact widening: the tests stay in the source's lanes.
    const auto back = std::bit_cast<std::uint64_t>(static_cast<double>(rounded));

    const std::int64_t magnitude = Signed(x.bits & ~Binary64::kSignMask);
    const std::int64_t backMagnitude = Signed(back & ~Binary64::kSignMask);
    const bool number = magnitude != 0 && (!From::kSpecials || magnitude < kInfinity);
    const bool toInfinity = backMagnitude == kInfinity;
    const bool toZero = backMagnitude == 0;
    const bool inexact = back != x.bits || (From::kCuts && x.lostBits != 0);
    const bool roundedNumber = number && inexact && !toZero && !toInfinity;
    flags = x.flags | Flag64(number && toInfinity, kOverflowed) |
            Flag64(number && toZero, kUnderflowedToZero) | Flag64(roundedNumber, kRounded) |
            Flag64(roundedNumber && backMagnitude < kSmallestNormal, kUnderflowedToSubnormal);
    if constexpr (From::kSpecials) {
      flags |= Flag64(magnitude > kInfinity && (x.bits & kNarrowedBits) != 0, kNanPayloadTruncated);
    }
    return std::bit_cast<std::uint32_t>(rounded);
  }
};

// kVector: for the vectorized loop, which shifts each lane by its own count; the scalar loop
// multiplies by a power of 2 instead, since a shift by a count in a register costs it more.
template <bool kVector>
[[gnu::always_inline]] inline std::uint64_t Times2ToThe(std::uint64_t value,
                                                        std::uint64_t exponent) {
  static constexpr std::uint64_t kPowers[HfpLong::kDigitBits] = {1, 2, 4, 8};
  return kVector ? value << exponent : value * kPowers[exponent];
}

// The System/360 range in binary64 exponent fields: from 2^-260 up to, not including, 2^252.
constexpr std::int64_t kLowestHfpField = Binary64::kBias + HfpLong::kLowestBinaryExponent;
constexpr std::int64_t kHfpFieldLimit = Binary64::kBias + HfpLong::kBinaryExponentLimit;

[[gnu::always_inline]] inline std::int64_t ExponentField(std::uint64_t p) {
  return Signed(Binary64::Exponent(p));
}

// The long pattern of the magnitude of a binary64 pattern within the System/360 range.
template <bool kVector>
[[gnu::always_inline]] inline std::uint64_t HfpLongMagnitudeWithin(std::uint64_t p) {
  // Within: the binary exponent c = e - 1023 = 4k + r; the 53-bit significand shifted left by r
  // fills the 56-bit fraction with a first hexadecimal digit that is not 0, and the
  // characteristic is k + 1 biased by 64. With u = c + 1024, a multiple of 4 above c, r is u's
  // low two bits and k is u / 4 - 256.
  static constexpr std::uint64_t kOffset = 1024;  // makes u positive for every field
  static constexpr std::uint64_t kCharacteristicOffset =
      kOffset / HfpLong::kDigitBits - 1 - HfpLong::kBias;
  const std::uint64_t u = Binary64::Exponent(p) - Binary64::kBias + kOffset;
  const std::uint64_t significand = Binary64::Fraction(p) | Binary64::kHiddenBit;
  // Within the range the characteristic is 0 to 127: no mask keeps it from the sign.
  const std::uint64_t characteristic = (u >> HfpLong::kDigitShift) - kCharacteristicOffset;
  return characteristic << HfpLong::kFractionBits |
         Times2ToThe<kVector>(significand, u & (HfpLong::kDigitBits - 1));
}

// One comparison of the magnitude: above an infinity's.
[[gnu::always_inline]] inline bool IsNan(std::uint64_t p) {
  return Signed(p & ~Binary64::kSignMask) > Signed(Binary64::kExponentMask);
}

// The long pattern of a binary64 one, as GetHfp64 writes it: exact within the range. The
// exponent arithmetic is 64 bits wide, like the data, so that it vectorizes well.
template <class From, bool kVector>
[[gnu::always_inline]] inline std::uint64_t HfpLongFromDoubleBits(std::uint64_t p) {
  const std::int64_t e = ExponentField(p);
  const std::uint64_t sign = p & Binary64::kSignMask;

  // Outside the range (zeros and subnormals too): as GetHfp64 writes such values.
  bool nan = false;
  if constexpr (From::kSpecials) nan = IsNan(p);
  const std::uint64_t largest = (sign & Mask64(!nan)) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = largest & Mask64(e >= kHfpFieldLimit);
  const std::uint64_t within = Mask64(e >= kLowestHfpField && e < kHfpFieldLimit);

  const std::uint64_t inside = sign | HfpLongMagnitudeWithin<kVector>(p);
  return (inside & within) | (outside & ~within);
}

// What writing a binary64 pattern to System/360 does: `dropped` tells whether digits were cut,
// `carriedOut` a rounding up from the largest magnitude, which stays the largest.
template <class From>
[[gnu::always_inline]] inline std::uint64_t HfpWriteFlags(const Loaded& x,
                                                          std::uint64_t resultCharacteristic,
                                                          bool dropped, bool carriedOut) {
  const std::int64_t e = ExponentField(x.bits);
  const bool within = e >= kLowestHfpField && e < kHfpFieldLimit;
  const bool beyond = e >= kHfpFieldLimit;  // infinities and NaNs too
  bool nan = false;
  std::uint64_t flags = x.flags & ~std::uint64_t{kNanQuieted};
  if constexpr (From::kSpecials) {
    nan = IsNan(x.bits);
    flags |= Flag64(nan, kNanAsLargest);
  }
  if constexpr (From::kSignedZero) flags |= Flag64(x.bits == Binary64::kSignMask, kZeroSignDropped);
  const bool cut = dropped || (From::kCuts && x.lostBits != 0);
  return flags | Flag64((beyond && !nan) || carriedOut, kOverflowed) |
         Flag64(e < kLowestHfpField && (x.bits & ~Binary64::kSignMask) != 0, kUnderflowedToZero) |
         Flag64(within && !carriedOut && cut, kRounded) |
         Flag64(within && resultCharacteristic == 0, kCharacteristicZeroWritten);
}

struct ToHfpLong {
  static constexpr int kTallyGroups = kDialogGroups;
  using Word = std::uint64_t;

  template <class From, bool kVector>
  [[gnu::always_inline]] static Word Write(const Loaded& x, std::uint64_t& flags) {
    const std::uint64_t result = HfpLongFromDoubleBits<From, kVector>(x.bits);
    flags = HfpWriteFlags<From>(x, HfpLong::Characteristic(result), false, false);
    return result;
  }
};

template <Rounding kRounding>
struct ToHfpShort {
  static constexpr int kTallyGroups = kDialogGroups;
  using Word = std::uint32_t;

  template <class From, bool kVector>
  [[gnu::always_inline]] static Word Write(const Loaded& x, std::uint64_t& flags) {
    // The first six digits of the long pattern, and the eight it drops, in 64-bit lanes.
    static constexpr std::uint64_t kDroppedDigits = (UINT64_C(1) << HfpShort::kShiftFromLong) - 1;
    const std::uint64_t longPattern = HfpLongFromDoubleBits<From, kVector>(x.bits);
    std::uint64_t result = longPattern >> HfpShort::kShiftFromLong;
    const std::uint64_t dropped = longPattern & kDroppedDigits;
    bool carriedOut = false;
    if constexpr (kRounding == Rounding::kNearest) {
      // Round: up beyond half of the last kept digit, and at half to an even last digit; in
      // integer arithmetic, adding half less one and the last kept bit carries into bit 32
      // exactly then. The patterns outside the range are 0, which drops nothing, and the
      // largest magnitudes, which stay as they are.
      static constexpr std::uint64_t kHalf = (kDroppedDigits >> 1) + 1;
      static constexpr std::uint64_t kLargest = HfpShort::kLargestMagnitude;
      const std::uint64_t increment =
          (dropped + (kHalf - 1) + (result & 1)) >> HfpShort::kShiftFromLong;
      // Up from the largest magnitude would carry into the sign bit: 2^252 is beyond the range.
      const std::uint64_t atLargest = Mask64((result & kLargest) == kLargest);
      const std::uint64_t incremented = 0 - increment;  // a mask: the compiler keeps its width
      const std::int64_t e = ExponentField(x.bits);
      carriedOut = (incremented & atLargest) != 0 && e >= kLowestHfpField && e < kHfpFieldLimit;
      result += increment & ~atLargest;
      // A carry out of the fraction has moved to the characteristic: 16^c x 1/16.
      result |=
          HfpShort::kFirstDigitOne & incremented & Mask64((result & HfpShort::kFractionMask) == 0);
    }
    flags =
        HfpWriteFlags<From>(x, (result >> HfpShort::kFractionBits) & HfpShort::kCharacteristicMask,
                            dropped != 0, carriedOut);
    return static_cast<Word>(result);
  }
};

}  // namespace kelvarin::recode
