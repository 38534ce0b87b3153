// The two recodings between System/360 long and binary64, the pair that the long format's data
// needs most: the read and write of the other pairs, with a shorter way for runs of everyday
// elements, whose only possible loss is the long fraction's cut.
#pragma once

#include <cstdint>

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

  [[gnu::always_inline]] static std::uint64_t NotEveryday(std::uint64_t p) {
    const std::int64_t e = ExponentField(p);
    return Mask64(e < kLowestEverydayField) | Mask64(e >= kHfpFieldLimit);
  }

  [[gnu::always_inline]] static std::uint64_t ConvertEveryday(std::uint64_t p) {
    return (p & Binary64::kSignMask) | HfpLongMagnitudeWithin<true>(p);
  }
};

}  // namespace kelvarin::recode
