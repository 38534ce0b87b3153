// The two recodings between System/360 long and binary64, the pair that the long format's data
// needs most: the read and write of the other pairs, with a shorter way for runs of everyday
// elements, whose only possible loss is the long fraction's cut.
#pragma once

#include <cstdint>
#include <iterator>

#include "binary_formats.h"
#include "recode_loop.h"
#include "recode_reads.h"
#include "recode_writes.h"

namespace kelvarin::recode {

// Everyday: a characteristic that is not 0 and a first hexadecimal digit that is not 0, which
// read as a number in binary64's normal range.
template <LongCut kCut>
struct HfpLongToBinary64 : Composed<FromHfpLong<kCut>, ToBinary64> {
  static constexpr bool kEverydayCountsOnly = true;  // the same read, without its flags
  static constexpr std::uint32_t kKinds[] = {kUnnormalized, kCharacteristicZeroRead,
                                             kZeroSignDropped, kRounded};
  // A fraction of 0 cuts nothing, and a characteristic of 0 reads as zero.
  static constexpr bool kOneLossAtMost = true;

  // What the read finds, and the cut's loss.
  template <bool kVector>
  [[gnu::always_inline]] static std::uint64_t Convert(std::uint64_t p,
                                                      std::uint64_t (&masks)[std::size(kKinds)]) {
    const std::uint64_t fraction = HfpLong::Fraction(p);
    const std::uint64_t fractionZero = Mask64(fraction == 0);
    masks[0] = ~fractionZero & Mask64(Signed(fraction) < Signed(HfpLong::kFirstDigitOne));
    masks[1] = ~fractionZero & Mask64(HfpLong::Characteristic(p) == 0);
    masks[2] = fractionZero & Mask64(Signed(p) < 0);
    const Loaded x = FromHfpLong<kCut>::Read(p);
    masks[3] = Mask64(x.lostBits != 0);
    return x.bits;
  }

  [[gnu::always_inline]] static std::uint64_t NotEveryday(std::uint64_t p) {
    return Mask64(HfpLong::Characteristic(p) == 0) |
           Mask64(Signed(HfpLong::Fraction(p)) < Signed(HfpLong::kFirstDigitOne));
  }

  template <bool kVector>
  [[gnu::always_inline]] static std::uint64_t ConvertEveryday(std::uint64_t p,
                                                              std::uint64_t& rounded) {
    const Loaded x = FromHfpLong<kCut>::Read(p);
    rounded = Mask64(x.lostBits != 0);
    return x.bits;
  }
};

// Everyday: within the System/360 range with a characteristic of 1 or more, written exactly.
struct Binary64ToHfpLong : Composed<FromBinary64, ToHfpLong> {
  static constexpr std::int64_t kLowestEverydayField = kLowestHfpField + HfpLong::kDigitBits;
  static constexpr std::uint32_t kKinds[] = {kNanAsLargest, kZeroSignDropped, kOverflowed,
                                             kUnderflowedToZero, kCharacteristicZeroWritten};
  // NaNs, -0, beyond the range and below it: one of them at most.
  static constexpr bool kOneLossAtMost = true;

  // Beyond the range, infinities and NaNs too, and below it, zeros too; characteristic 0 is
  // written for the lowest four exponent fields within it.
  template <bool kVector>
  [[gnu::always_inline]] static std::uint64_t Convert(std::uint64_t p,
                                                      std::uint64_t (&masks)[std::size(kKinds)]) {
    const std::int64_t e = ExponentField(p);
    const std::uint64_t nan = Mask64(IsNan(p));
    const std::uint64_t below = Mask64(e < kLowestHfpField);
    masks[0] = nan;
    masks[1] = Mask64(p == Binary64::kSignMask);
    masks[2] = Mask64(e >= kHfpFieldLimit) & ~nan;
    masks[3] = below & Mask64((p & ~Binary64::kSignMask) != 0);
    masks[4] = ~below & Mask64(e < kLowestEverydayField);
    return HfpLongFromDoubleBits<FromBinary64, kVector>(p);
  }

  [[gnu::always_inline]] static std::uint64_t NotEveryday(std::uint64_t p) {
    const std::int64_t e = ExponentField(p);
    return Mask64(e < kLowestEverydayField) | Mask64(e >= kHfpFieldLimit);
  }

  [[gnu::always_inline]] static std::uint64_t ConvertEveryday(std::uint64_t p) {
    return (p & Binary64::kSignMask) | HfpLongMagnitudeWithin<true>(p);
  }
};

}  // namespace kelvarin::recode
