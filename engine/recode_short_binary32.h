// The two recodings between System/360 short and binary32, in 32-bit words throughout: the pair
// that seismic files need most, worked so that each vector lane holds one element and no
// binary64 value passes between the formats.
#pragma once

#include <bit>
#include <cstdint>
#include <iterator>

#include <kelvarin/recode.h>
#include "binary_formats.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

// Exponents and their differences compare as signed 32-bit numbers, which vectors have.
[[gnu::always_inline]] inline std::int32_t Signed32(std::uint32_t value) {
  return static_cast<std::int32_t>(value);
}

// ifSet where the mask is all ones, ifClear where it is 0: one blend of a vector.
[[gnu::always_inline]] inline std::uint32_t Select32(std::uint32_t mask, std::uint32_t ifSet,
                                                     std::uint32_t ifClear) {
  return (mask & ifSet) | (~mask & ifClear);
}

// System/360 short to binary32, the same bits in both roundings: binary32 holds a short fraction
// exactly within its normal range, and below it rounds to nearest, ties to even, with gradual
// underflow, as GetSingle's conversion of the exact binary64 value does; 2^128 or more is an
// infinity. A characteristic of 0, or a fraction of 0, reads as positive zero. No
// floating-point operation has a subnormal operand or result: those are slow.
struct HfpShortToBinary32 {
  static constexpr int kTallyGroups = kDialogGroups;
  using Source = std::uint32_t;
  using Target = std::uint32_t;
  using Hfp = formats::HfpShort;
  using Ieee = formats::Binary32;

  // The exponent of binary32's unit in the last place below its normal range: 2^-149.
  static constexpr std::int32_t kSubnormalUnit = 1 - Ieee::kBias - Ieee::kFractionBits;
  // The value is fraction x 2^t with t = 4 x characteristic - kOffset; 4 x characteristic sits in
  // an exponent field as the characteristic shifted up by kScaledShift.
  static constexpr std::uint32_t kOffset = Hfp::kDigitBits * Hfp::kBias + Hfp::kFractionBits;
  static constexpr int kScaledShift = Ieee::kFractionBits + Hfp::kDigitShift;
  static constexpr std::uint32_t kScaledMask = Hfp::kCharacteristicMask << kScaledShift;
  // 2^23: a sum with it is rounded to a whole number, to nearest with ties to even.
  static constexpr std::uint32_t kRoundingBits =
      static_cast<std::uint32_t>(Ieee::kBias + Ieee::kFractionBits) << Ieee::kFractionBits;
  static constexpr std::uint32_t kKinds[] = {
      kZeroSignDropped,   kUnnormalized, kCharacteristicZeroRead, kOverflowed,
      kUnderflowedToZero, kRounded,      kUnderflowedToSubnormal};
  // A zero, a characteristic of 0, an overflow and the tiny results exclude one another.
  static constexpr bool kOneLossAtMost = true;

  // Conditions are masks of the lanes' width, combined with & and |, or selections between two
  // values: the compiler does not vectorize && of comparisons here.
  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source p,
                                               std::uint32_t (&masks)[std::size(kKinds)]) {
    const std::uint32_t fraction = Hfp::Fraction(p);
    const std::uint32_t scaled = (p << 1) & kScaledMask;  // 4 x characteristic, as a field
    const std::uint32_t fractionZero = Mask32(fraction == 0);
    const std::uint32_t characteristicZero = Mask32(scaled == 0);
    const std::uint32_t notNumber = fractionZero | characteristicZero;
    // Characteristic 64 or more: a value of 1/16 or more, which overflows if out of range.
    const std::uint32_t large = Mask32(Signed32(p << 1) < 0);

    // Normal: the fraction converts to binary32 exactly, and t adds to its exponent field. The
    // sum's field, from -149 to 378 for a fraction and a characteristic that are not 0, is
    // within 1 to 254 exactly when the sum, taken modulo 2^32 less the field 1, is below 254:
    // compared as signed numbers, with both sides moved down by 2^31.
    const float exact = static_cast<float>(static_cast<std::int32_t>(fraction));
    constexpr std::uint32_t kBelowRange = Ieee::kHiddenBit - Ieee::kSignMask;
    const std::uint32_t moved = std::bit_cast<std::uint32_t>(exact) + scaled -
                                (kOffset << Ieee::kFractionBits) - kBelowRange;
    const std::uint32_t normal = moved + kBelowRange;
    const std::uint32_t inRange =
        Mask32(Signed32(moved) <
               Signed32(((Ieee::kExponentMax - 1) << Ieee::kFractionBits) - Ieee::kSignMask));

    // Below the normal range: whole units of 2^-149, fraction x 2^(t + 149), rounded to nearest,
    // ties to even, by adding 2^23 to its exact binary32 value, below 2^23 where the result is
    // below the normal range. The scaling 2^(t + 149) has the
    // field 4 x (characteristic - 1); every operand and result is a normal number or 0, which the
    // processor handles at full speed: the scaling of characteristic 1 is 0, as its units round
    // to, and that of characteristic 0 wraps round to a large negative number, in a lane whose
    // result is zero. A result of 2^23 units is the smallest normal number, encoded alike.
    const std::uint32_t scaling =
        scaled - (static_cast<std::uint32_t>(static_cast<std::int32_t>(kOffset) + kSubnormalUnit -
                                             Ieee::kBias)
                  << Ieee::kFractionBits);
    const float units = exact * std::bit_cast<float>(scaling);
    // The sum rounds in the vector loops too: two operations, where the processor's rounding
    // would need the units of the lanes that do not use them bounded first.
    const std::uint32_t subnormal =
        std::bit_cast<std::uint32_t>(units + std::bit_cast<float>(kRoundingBits)) - kRoundingBits;
    // The rounding cut something: the units were not whole.
    const std::uint32_t cut =
        Mask32(static_cast<float>(static_cast<std::int32_t>(subnormal)) != units);

    const std::uint32_t magnitude =
        Select32(inRange, normal, Select32(large, Ieee::kExponentMask, subnormal));
    const std::uint32_t result = ~notNumber & ((p & Hfp::kSignMask) | magnitude);

    // What the read finds: a zero with the sign bit, an unnormalized fraction, characteristic 0.
    masks[0] = fractionZero & Mask32(Signed32(p) < 0);
    masks[1] = ~fractionZero & Mask32(Signed32(fraction) < Signed32(Hfp::kFirstDigitOne));
    masks[2] = ~fractionZero & characteristicZero;
    // What the value's range does to a number: too large, or below the normal range.
    const std::uint32_t outside = ~(inRange | notNumber);
    const std::uint32_t tiny = outside & ~large;
    const std::uint32_t toZero = Mask32(subnormal == 0);
    masks[3] = outside & large;
    masks[4] = tiny & toZero;
    masks[5] = tiny & ~toZero & cut;
    masks[6] = masks[5] & Mask32(subnormal >> Ieee::kFractionBits == 0);
    return result;
  }

  // Everyday elements: a normalized fraction, 21 to 24 significant bits, whose value lies
  // within binary32's normal range: the result's exponent field, 4c - 133 to 4c - 130, from 1 to
  // 254, so characteristics 0x22 to 0x60. Their result is the fraction's exact conversion with
  // t added to its exponent field, and each is exact.
  static constexpr std::uint32_t kFirstEveryday = 0x22;
  static constexpr std::uint32_t kLastEveryday = 0x60;

  [[gnu::always_inline]] static std::uint32_t NotEveryday(Source p) {
    return Mask32(Hfp::Characteristic(p) - kFirstEveryday > kLastEveryday - kFirstEveryday) |
           Mask32(Hfp::Fraction(p) < Hfp::kFirstDigitOne);
  }

  [[gnu::always_inline]] static Target ConvertEveryday(Source p) {
    const std::int32_t t = Signed32(Hfp::kDigitBits * Hfp::Characteristic(p)) -
                           (Hfp::kDigitBits * Hfp::kBias + Hfp::kFractionBits);
    const auto converted = std::bit_cast<std::uint32_t>(
        static_cast<float>(static_cast<std::int32_t>(Hfp::Fraction(p))));
    return (p & Hfp::kSignMask) |
           (converted + (static_cast<std::uint32_t>(t) << Ieee::kFractionBits));
  }
};

// binary32 to System/360 short, truncated or rounded to nearest with ties to even: every binary32
// value lies within the System/360 range, with characteristics 27 to 96. Infinities are the
// largest magnitude of their sign, NaNs the positive largest, zeros the all-zero pattern.
template <Rounding kRounding>
struct Binary32ToHfpShort {
  static constexpr int kTallyGroups = kDialogGroups;
  using Source = std::uint32_t;
  using Target = std::uint32_t;
  using Hfp = formats::HfpShort;
  using Ieee = formats::Binary32;

  // A binary32 value 1.m x 2^L has L = 4k + r (0 <= r <= 3), characteristic k + 65 and the six
  // digits of 1.m x 2^(r - 3). Its exponent field e = L + 127 plus this bias is 4 (k + 65) + r:
  // the characteristic from bit 25 up, r in bits 23 and 24, the fraction below.
  static constexpr std::uint32_t kDigitBias = Hfp::kDigitBits * (Hfp::kBias + 1) - Ieee::kBias;
  // A subnormal's fraction, converted exactly to binary32 as an integer, is 2^149 times its value.
  static constexpr std::uint32_t kSubnormalRebias = Ieee::kBias + Ieee::kFractionBits - 1;
  static constexpr int kCharacteristicShift = Ieee::kFractionBits + Hfp::kDigitShift;
  static constexpr std::uint32_t kDigitAndFraction = (Hfp::kDigitBits << Ieee::kFractionBits) - 1;
  // r and the fraction under this exponent field make 1.m x 2^(20 + r): the digits as a number,
  // whose whole part, truncated or rounded, is the short fraction.
  static constexpr std::uint32_t kDigitsExponent =
      Ieee::kBias + Hfp::kFractionBits - Hfp::kDigitBits;

  static constexpr std::uint32_t kKinds[] = {kNanAsLargest, kOverflowed, kRounded,
                                             kZeroSignDropped};
  // NaNs and infinities, rounded numbers, -0: no zero or special value is rounded.
  static constexpr bool kOneLossAtMost = true;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source p,
                                               std::uint32_t (&masks)[std::size(kKinds)]) {
    const std::uint32_t magnitude = p & ~Ieee::kSignMask;
    const std::int32_t m = Signed32(magnitude);
    const std::uint32_t special = Mask32(m >= Signed32(Ieee::kExponentMask));
    const std::uint32_t nan = Mask32(m > Signed32(Ieee::kExponentMask));
    const std::uint32_t zero = Mask32(m == 0);

    // A subnormal (or zero) is taken as its exact conversion as an integer, 2^149 times too
    // large; infinities and NaNs as all ones, which make the largest magnitude, exactly.
    const std::uint32_t normal = Mask32(m > Signed32(Ieee::kFractionMask));
    const auto converted = std::bit_cast<std::uint32_t>(
        static_cast<float>(static_cast<std::int32_t>(Ieee::Fraction(p))));
    const std::uint32_t biased =
        special | Select32(normal, magnitude + (kDigitBias << Ieee::kFractionBits),
                           converted - ((kSubnormalRebias - kDigitBias) << Ieee::kFractionBits));
    std::uint32_t inexact;
    const std::uint32_t digits = Digits<kVector>(biased, inexact);

    masks[0] = nan;
    masks[1] = special & ~nan;
    masks[2] = inexact;
    masks[3] = Mask32(p == Ieee::kSignMask);
    // A NaN's sign is dropped, and so is a zero's with the rest.
    return ~zero & ((~nan & p & Ieee::kSignMask) | digits);
  }

  // Everyday elements: normal numbers, neither zeros, subnormals, infinities nor NaNs, whose only
  // outcome is `rounded` (all ones) when the digits drop bits. Exponent fields 0 and 255 are
  // those whose successor, modulo 256, is below 2.
  [[gnu::always_inline]] static std::uint32_t NotEveryday(Source p) {
    return Mask32(((p + Ieee::kHiddenBit) & (Ieee::kExponentMask - Ieee::kHiddenBit)) == 0);
  }

  template <bool kVector>
  [[gnu::always_inline]] static Target ConvertEveryday(Source p, std::uint32_t& rounded) {
    const std::uint32_t biased = (p & ~Ieee::kSignMask) + (kDigitBias << Ieee::kFractionBits);
    return (p & Ieee::kSignMask) | Digits<kVector>(biased, rounded);
  }

 private:
  // The characteristic and fraction of a magnitude given as its exponent field plus kDigitBias
  // with the fraction below it; `inexact` all ones where the fraction dropped bits.
  template <bool kVector>
  [[gnu::always_inline]] static std::uint32_t Digits(std::uint32_t biased, std::uint32_t& inexact) {
    const std::uint32_t characteristic = biased >> kCharacteristicShift << Hfp::kFractionBits;
    const float digits = std::bit_cast<float>((biased & kDigitAndFraction) +
                                              (kDigitsExponent << Ieee::kFractionBits));
    std::uint32_t fraction;
    if constexpr (kRounding == Rounding::kTruncate) {
      const auto whole = static_cast<std::int32_t>(digits);
      fraction = static_cast<std::uint32_t>(whole);
      inexact = Mask32(static_cast<float>(whole) != digits);
    } else if constexpr (kVector) {
      // The processor rounds to nearest, ties to even, in one instruction.
      const float nearest = __builtin_rintf(digits);
      fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>(nearest));
      inexact = Mask32(nearest != digits);
    } else {
      // In integers: the significand moved up by r, so that three bits drop; ties to even.
      const std::uint32_t significand = (biased & Ieee::kFractionMask) | Ieee::kHiddenBit;
      constexpr int kDropped = Hfp::kDigitBits - 1;
      constexpr std::uint32_t kBelowHalf = (1u << (kDropped - 1)) - 1;
      const std::uint32_t up = significand << ((biased >> Ieee::kFractionBits) & kDropped);
      fraction = (up + kBelowHalf + ((up >> kDropped) & 1)) >> kDropped;
      inexact = Mask32((up & ((1u << kDropped) - 1)) != 0);
      (void)digits;
    }
    return characteristic | fraction;
  }
};

}  // namespace kelvarin::recode
