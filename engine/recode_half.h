// The kernels between binary32 and the two 16-bit formats, binary16 and bfloat16, in 32-bit
// integer lanes that the compiler vectorizes.
//
// Widening is exact: a signalling NaN is written quiet with its payload. Narrowing rounds to
// nearest with ties to even, or toward zero, at the target's last fraction bit, subnormals
// included; an overflow gives infinity to nearest and the largest finite magnitude toward zero.
// Zeros keep their sign; a NaN is written quiet with the top bits of its payload.
#pragma once

#include <bit>
#include <cstdint>

#include <kelvarin/recode.h>
#include "binary_formats.h"
#include "recode_loop.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

using Binary16 = formats::IeeeBinary<std::uint16_t, 10, 5>;
using Bfloat16 = formats::IeeeBinary<std::uint16_t, 7, 8>;

static_assert(Binary16::kBias == 15 && Binary16::kExponentMask == 0x7C00);
static_assert(Bfloat16::kBias == 127 && Bfloat16::kExponentMask == 0x7F80);

// Their kinds are of the tally's first two groups, rounding and range and the NaNs': the
// kernels tally those only.
inline constexpr int kHalfGroups = 2;

// What a narrow format is in binary32's terms.
template <class Narrow>
struct Narrowing {
  using Binary32 = formats::Binary32;
  // binary32 fraction bits that the narrow format does not keep.
  static constexpr int kDropped = Binary32::kFractionBits - Narrow::kFractionBits;
  // The difference of the biases, in binary32's exponent field.
  static constexpr std::uint32_t kRebias =
      static_cast<std::uint32_t>(Binary32::kBias - Narrow::kBias) << Binary32::kFractionBits;
  // The lowest binary32 exponent field of a normal narrow value.
  static constexpr std::uint32_t kLowestNormalField = Binary32::kBias - Narrow::kBias + 1;
  static constexpr std::uint32_t kInfinity = Narrow::kExponentMask;
  static constexpr std::uint32_t kSignShift = Binary32::kSignShift - Narrow::kSignShift;
};

// A narrow pattern widened to binary32, and its flags: a signalling NaN is quieted.
template <class Narrow>
[[gnu::always_inline]] inline std::uint32_t WidenToBinary32(std::uint32_t h, std::uint32_t& flags) {
  using N = Narrowing<Narrow>;
  using Binary32 = formats::Binary32;
  const std::uint32_t sign = (h & Narrow::kSignMask) << N::kSignShift;
  const std::uint32_t magnitude = h & ~std::uint32_t{Narrow::kSignMask};
  const std::uint32_t fraction = h & Narrow::kFractionMask;
  const bool special = magnitude >= N::kInfinity;
  const bool nan = magnitude > N::kInfinity;
  std::uint32_t widened = (magnitude << N::kDropped) + N::kRebias;
  if constexpr (N::kRebias != 0) {
    // Subnormals are normal in binary32: the integer conversion normalizes the fraction, exactly,
    // and the exponent moves down by the narrow subnormals' scale.
    static constexpr std::uint32_t kSubnormalScale =
        static_cast<std::uint32_t>(Narrow::kBias + Narrow::kFractionBits - 1)
        << Binary32::kFractionBits;
    const std::uint32_t subnormal =
        (std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<std::int32_t>(fraction))) -
         kSubnormalScale) &
        Mask32(fraction != 0);
    widened = magnitude < Narrow::kHiddenBit ? subnormal : widened;
  }
  const std::uint32_t top =
      Binary32::kExponentMask | (fraction << N::kDropped) | (Mask32(nan) & Binary32::kQuietBit);
  flags = Flag(nan && (h & Narrow::kQuietBit) == 0, kNanQuieted);
  return sign | (special ? top : widened);
}

// A binary32 pattern narrowed, and its flags.
template <class Narrow, Rounding kRounding>
[[gnu::always_inline]] inline std::uint32_t NarrowFromBinary32(std::uint32_t x,
                                                               std::uint32_t& flags) {
  using N = Narrowing<Narrow>;
  using Binary32 = formats::Binary32;
  static constexpr int kMostShift = 31;  // enough to drop every bit of a binary32 significand
  const std::uint32_t sign = (x >> N::kSignShift) & Narrow::kSignMask;
  const std::uint32_t magnitude = x & ~Binary32::kSignMask;
  const std::uint32_t field = magnitude >> Binary32::kFractionBits;
  const bool normal = field >= N::kLowestNormalField;

  // Scale: a normal result keeps the exponent, rebiased; a subnormal one shifts the significand
  // to the unit of the narrow subnormals.
  const std::uint32_t significand =
      (magnitude & Binary32::kFractionMask) | (Mask32(field != 0) & Binary32::kHiddenBit);
  const std::uint32_t base = normal ? magnitude - N::kRebias : significand;
  const std::int32_t subnormalShift =
      static_cast<std::int32_t>(N::kDropped + N::kLowestNormalField) -
      static_cast<std::int32_t>(field | (Mask32(field == 0) & 1));
  const auto shift = static_cast<std::uint32_t>(
      normal ? N::kDropped : Clamp(subnormalShift, N::kDropped, kMostShift));

  // Round: the rest below the kept bits, half of the last kept bit.
  std::uint32_t kept = base >> shift;
  const std::uint32_t rest = base & ((std::uint32_t{1} << shift) - 1);
  if constexpr (kRounding == Rounding::kNearest) {
    const std::uint32_t half = std::uint32_t{1} << (shift - 1);
    kept += static_cast<std::uint32_t>(rest > half || (rest == half && (kept & 1) != 0));
  }
  const bool number = magnitude != 0 && magnitude < Binary32::kExponentMask;
  const bool overflow = kept >= N::kInfinity;
  const std::uint32_t clamped = kRounding == Rounding::kNearest ? N::kInfinity : N::kInfinity - 1;
  kept = overflow ? clamped : kept;

  const bool nan = magnitude > Binary32::kExponentMask;
  const std::uint32_t special =
      N::kInfinity |
      (Mask32(nan) & (Narrow::kQuietBit | (magnitude & Binary32::kFractionMask) >> N::kDropped));
  const bool toZero = kept == 0;
  const bool rounded = number && rest != 0 && !toZero && !overflow;
  flags = Flag(number && overflow, kOverflowed) | Flag(number && toZero, kUnderflowedToZero) |
          Flag(rounded, kRounded) |
          Flag(rounded && kept < Narrow::kHiddenBit, kUnderflowedToSubnormal) |
          Flag(nan && (x & Binary32::kQuietBit) == 0, kNanQuieted) |
          Flag(nan && (x & ((std::uint32_t{1} << N::kDropped) - 1)) != 0, kNanPayloadTruncated);
  return sign | (magnitude >= Binary32::kExponentMask ? special : kept);
}

// The kernels of the two directions, for RunBlocks.
template <class Narrow>
struct WidenKernel {
  using Source = std::uint16_t;
  using Target = std::uint32_t;
  static constexpr int kTallyGroups = kHalfGroups;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source h, std::uint32_t& flags) {
    return WidenToBinary32<Narrow>(h, flags);
  }

  // Everyday: anything but a NaN, which widens exactly.
  [[gnu::always_inline]] static std::uint32_t NotEveryday(Source h) {
    return Mask32((h & ~std::uint32_t{Narrow::kSignMask}) > Narrow::kExponentMask);
  }
  [[gnu::always_inline]] static Target ConvertEveryday(Source h) {
    std::uint32_t flags;
    return WidenToBinary32<Narrow>(h, flags);
  }
};

template <class Narrow, Rounding kRounding>
struct NarrowKernel {
  using Source = std::uint32_t;
  using Target = std::uint16_t;
  static constexpr int kTallyGroups = kHalfGroups;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source x, std::uint32_t& flags) {
    return static_cast<Target>(NarrowFromBinary32<Narrow, kRounding>(x, flags));
  }

  // Everyday: a magnitude from the narrow format's smallest normal up to its largest, which
  // rounds to a normal number; rounded all ones where bits were dropped.
  using N = Narrowing<Narrow>;
  static constexpr std::uint32_t kLowest = N::kLowestNormalField
                                           << formats::Binary32::kFractionBits;
  static constexpr std::uint32_t kLargest = ((N::kInfinity - 1) << N::kDropped) + N::kRebias;

  [[gnu::always_inline]] static std::uint32_t NotEveryday(Source x) {
    const std::uint32_t magnitude = x & ~formats::Binary32::kSignMask;
    return Mask32(magnitude < kLowest || magnitude > kLargest);
  }
  template <bool kVector>
  [[gnu::always_inline]] static Target ConvertEveryday(Source x, std::uint32_t& rounded) {
    static constexpr std::uint32_t kRest = (std::uint32_t{1} << N::kDropped) - 1;
    const std::uint32_t base = (x & ~formats::Binary32::kSignMask) - N::kRebias;
    std::uint32_t kept = base >> N::kDropped;
    if constexpr (kRounding == Rounding::kNearest) {
      kept += ((base & kRest) + (kRest >> 1) + (kept & 1)) >> N::kDropped;
    }
    rounded = Mask32((base & kRest) != 0);
    return static_cast<Target>(((x >> N::kSignShift) & Narrow::kSignMask) | kept);
  }
};

}  // namespace kelvarin::recode
