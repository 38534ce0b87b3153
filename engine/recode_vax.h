// The kernels between VAX F and binary32 and between VAX G and binary64: each VAX format has its
// IEEE partner's field widths, and its exponent field is the partner's plus 2, so that the
// normal values of both ranges but the partner's largest binade map one to one.
//
// VAX to IEEE: exponent 0 with sign 0 is +0 (a dirty zero when the fraction is not 0), with sign 1
// the reserved operand, written as the indefinite NaN; exponents 1 and 2 fall below the IEEE
// normal range and are rounded to its subnormals, to nearest with ties to even or toward zero.
// IEEE to VAX: -0 as +0; subnormals from the VAX smallest normal up exactly, those below as zero;
// the partner's largest binade, and infinities, as the largest magnitude of the sign; a NaN as the
// reserved operand, which reads back as the indefinite NaN only.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include <kelvarin/recode.h>
#include "binary_formats.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

// The word of an element in VAX order, loaded as a little-endian word: its 16-bit words are in
// the reverse order of the register image's.
[[gnu::always_inline]] inline std::uint32_t VaxWordsSwapped(std::uint32_t word) {
  return std::rotl(word, 16);
}
[[gnu::always_inline]] inline std::uint64_t VaxWordsSwapped(std::uint64_t word) {
  static constexpr std::uint64_t kLowWords = UINT64_C(0x0000FFFF0000FFFF);
  word = std::rotl(word, 32);
  return ((word >> 16) & kLowWords) | ((word & kLowWords) << 16);
}

// The VAX kinds are of the tally's first four groups, none of the fifth (saturation).
inline constexpr int kVaxGroups = 4;

// What Ieee's masks and the kernels' lanes are: 32 bits for F, 64 for G.
template <class Ieee>
struct VaxPartner {
  using Word = std::remove_const_t<decltype(Ieee::kSignMask)>;
  static constexpr Word kSignMask = Ieee::kSignMask;
  static constexpr Word kLargest = ~Ieee::kSignMask;  // the VAX largest magnitude: all ones
  static constexpr Word kTwoFields = Word{2} << Ieee::kFractionBits;  // the exponents' offset
  static constexpr Word kHiddenBit = Ieee::kHiddenBit;
  static constexpr Word kFractionMask = Ieee::kFractionMask;
  static constexpr Word kExponentMask = Ieee::kExponentMask;
  static constexpr Word kIndefinite = Ieee::kSignMask | Ieee::kExponentMask | Ieee::kQuietBit;

  [[gnu::always_inline]] static constexpr Word Mask(bool condition) {
    return Word{0} - static_cast<Word>(condition);
  }
  // A shift, not a mask: the compiler makes a conditional addition of a mask's bits in the
  // tally, which it does not vectorize.
  [[gnu::always_inline]] static constexpr Word FlagOf(bool condition, std::uint32_t bit) {
    return static_cast<Word>(condition) << std::countr_zero(bit);
  }
};

template <class Ieee, Rounding kRounding>
struct VaxToIeee {
  using P = VaxPartner<Ieee>;
  using Word = typename P::Word;
  using Source = Word;
  using Target = Word;
  using Flags = Word;
  static constexpr int kTallyGroups = kVaxGroups;

  // x / 2^kShift rounded: to nearest, up beyond half of the last kept bit and at half to even,
  // which adding half less one and the last kept bit carries out of the rest exactly then.
  template <int kShift>
  [[gnu::always_inline]] static Word ShiftedRight(Word x) {
    const Word kept = x >> kShift;
    if constexpr (kRounding == Rounding::kTruncate) return kept;
    constexpr Word kHalf = Word{1} << (kShift - 1);
    return kept + (((x & ((Word{1} << kShift) - 1)) + (kHalf - 1) + (kept & 1)) >> kShift);
  }

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source word, Flags& flags) {
    const Word p = VaxWordsSwapped(word);
    const Word sign = p & P::kSignMask;
    const Word magnitude = p & ~P::kSignMask;
    const Word field = magnitude >> Ieee::kFractionBits;
    const bool zeroField = field == 0;
    const bool reserved = zeroField && sign != 0;

    // Exponents 1 and 2: the significand shifted right by 2 or 1 to the IEEE subnormals' unit,
    // both shifts made and one chosen, since a shift by a count in each lane does not vectorize
    // for 64-bit lanes here.
    const Word significand = (magnitude & P::kFractionMask) | P::kHiddenBit;
    const bool byTwo = field == 1;
    const Word kept = byTwo ? ShiftedRight<2>(significand) : ShiftedRight<1>(significand);
    const Word rest = significand & (byTwo ? 3 : 1);
    const bool low = field < 3;
    const Word number = low ? sign | kept : p - P::kTwoFields;
    const bool rounded = low && !zeroField && rest != 0;
    flags = P::FlagOf(reserved, kReservedOperandRead) |
            P::FlagOf(zeroField && sign == 0 && magnitude != 0, kDirtyZeroRead) |
            P::FlagOf(rounded, kRounded) |
            P::FlagOf(rounded && kept < P::kHiddenBit, kUnderflowedToSubnormal);
    return zeroField ? P::kIndefinite & P::Mask(reserved) : number;
  }

  // Everyday: an exponent of 3 or more, which moves exactly.
  [[gnu::always_inline]] static Word NotEveryday(Source word) {
    return P::Mask((VaxWordsSwapped(word) & ~P::kSignMask) < 3 * P::kHiddenBit);
  }
  [[gnu::always_inline]] static Target ConvertEveryday(Source word) {
    return VaxWordsSwapped(word) - P::kTwoFields;
  }
};

template <class Ieee>
struct IeeeToVax {
  using P = VaxPartner<Ieee>;
  using Word = typename P::Word;
  using Source = Word;
  using Target = Word;
  using Flags = Word;
  static constexpr int kTallyGroups = kVaxGroups;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source x, Flags& flags) {
    const Word sign = x & P::kSignMask;
    const Word magnitude = x & ~P::kSignMask;
    const Word fraction = magnitude & P::kFractionMask;
    // The partner's largest binade and infinities are beyond the VAX range.
    const bool beyond =
        magnitude >= P::kExponentMask - P::kHiddenBit && magnitude <= P::kExponentMask;
    const bool nan = magnitude > P::kExponentMask;
    const bool subnormal = magnitude < P::kHiddenBit;
    // A subnormal from the VAX smallest normal, 2^-(bias + 1) of the partner's, normalized: its
    // leading 1 is one of the fraction's top two bits.
    const bool second = magnitude < (P::kHiddenBit >> 1);
    const bool belowVax = magnitude < (P::kHiddenBit >> 2);
    const Word normalized = (((magnitude << 1) << static_cast<Word>(second)) & P::kFractionMask) |
                            (Word{2} - static_cast<Word>(second)) << Ieee::kFractionBits;
    const Word number = subnormal ? (belowVax ? 0 : sign | normalized) : x + P::kTwoFields;
    const Word vax = nan ? P::kSignMask : beyond ? sign | P::kLargest : number;
    const bool signalling = nan && (x & Ieee::kQuietBit) == 0;
    flags = P::FlagOf(magnitude == 0 && sign != 0, kZeroSignDropped) |
            P::FlagOf(magnitude != 0 && belowVax, kUnderflowedToZero) |
            P::FlagOf(beyond, kOverflowed) | P::FlagOf(nan, kNanAsReserved) |
            P::FlagOf(signalling, kNanQuieted) |
            P::FlagOf(nan && (fraction & (Ieee::kQuietBit - 1)) != 0, kNanPayloadTruncated) |
            P::FlagOf(nan && sign == 0, kLost);
    return VaxWordsSwapped(vax);
  }

  // Everyday: a normal number below the partner's largest binade, which moves exactly.
  [[gnu::always_inline]] static Word NotEveryday(Source x) {
    const Word magnitude = x & ~P::kSignMask;
    return P::Mask(magnitude < P::kHiddenBit || magnitude >= P::kExponentMask - P::kHiddenBit);
  }
  [[gnu::always_inline]] static Target ConvertEveryday(Source x) {
    return VaxWordsSwapped(x + P::kTwoFields);
  }
};

}  // namespace kelvarin::recode
