// Reading one element of each format as a binary64 pattern of its value, for the writes.
//
// binary64, binary32 and System/360 short values are all binary64 values, and read exactly. A
// System/360 long fraction has up to 56 significant bits, 3 more than a binary64 significand:
// the long read cuts them by truncation (CExtReal's GetDouble), to nearest (a binary64 result),
// or to odd (the last kept bit set when a cut bit was 1), which lets a later rounding to 24 bits
// or to 6 hexadecimal digits give the result of rounding the exact value once.
#pragma once

#include <bit>
#include <cstdint>

#include "binary_formats.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

// A source element as the writes take it.
struct Loaded {
  std::uint64_t bits;      // a binary64 pattern of the value read, cut as the read says
  std::uint64_t lostBits;  // not 0 when the cut changed the value
  // What the reading noted (Outcome bits). kNanQuieted marks a signalling NaN, which the writes
  // count so only when they write a NaN.
  std::uint64_t flags;
};

// Each read says what it may give, so that the writes test nothing else: kSpecials, infinities
// and NaNs; kSignedZero, -0; kCuts, lost bits.
struct FromBinary64 {
  static constexpr int kTallyGroups = kDialogGroups;
  using Format = formats::Binary64;
  using Word = std::uint64_t;
  static constexpr bool kSpecials = true;
  static constexpr bool kSignedZero = true;
  static constexpr bool kCuts = false;

  [[gnu::always_inline]] static Loaded Read(Word p) {
    // Magnitudes are below 2^63: a signed comparison, which the processor has for vectors.
    const bool signalling = static_cast<std::int64_t>(p & ~Format::kSignMask) >
                                static_cast<std::int64_t>(Format::kExponentMask) &&
                            (p & Format::kQuietBit) == 0;
    return {p, 0, Flag64(signalling, kNanQuieted)};
  }
};

struct FromBinary32 {
  static constexpr int kTallyGroups = kDialogGroups;
  using Format = formats::Binary32;
  using Word = std::uint32_t;
  static constexpr bool kSpecials = true;
  static constexpr bool kSignedZero = true;
  static constexpr bool kCuts = false;

  [[gnu::always_inline]] static Loaded Read(Word p) {
    // The processor's widening is exact and quiets a signalling NaN, as in SetSingle.
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(std::bit_cast<float>(p)));
    const bool signalling = static_cast<std::int32_t>(p & ~Format::kSignMask) >
                                static_cast<std::int32_t>(Format::kExponentMask) &&
                            (p & Format::kQuietBit) == 0;
    return {bits, 0, Flag(signalling, kNanQuieted)};
  }
};

// What reading a System/360 pattern notes about it, whatever it is written as: the target is
// another format, so a zero with the sign bit set loses its sign.
template <typename Hfp, typename Word>
[[gnu::always_inline]] inline Word HfpReadFlags(Word p) {
  const Word characteristic = Hfp::Characteristic(p);
  const Word fraction = Hfp::Fraction(p);
  const Word none = 0;
  return static_cast<Word>(
      ((none - static_cast<Word>(fraction != 0 && fraction < Hfp::kFirstDigitOne)) &
       kUnnormalized) |
      ((none - static_cast<Word>(characteristic == 0 && fraction != 0)) & kCharacteristicZeroRead) |
      ((none - static_cast<Word>(fraction == 0 && (p & Hfp::kSignMask) != 0)) & kZeroSignDropped));
}

// The exponent field's share of the value of a System/360 pattern whose fraction, read as an
// integer, is already in a binary64 pattern: 16^(characteristic - 64) / 2^kFractionBits.
template <typename Hfp>
[[gnu::always_inline]] inline std::uint64_t HfpScale(std::uint64_t characteristic) {
  return (Hfp::kDigitBits * characteristic - Hfp::kDigitBits * Hfp::kBias - Hfp::kFractionBits)
         << formats::Binary64::kFractionBits;
}

struct FromHfpShort {
  static constexpr int kTallyGroups = kDialogGroups;
  using Format = formats::HfpShort;
  using Word = std::uint32_t;
  static constexpr bool kSpecials = false;
  static constexpr bool kSignedZero = false;  // read as +0, which HfpReadFlags notes
  static constexpr bool kCuts = false;

  // Exact: the 24-bit fraction converts exactly, and the power of 16 keeps the exponent field
  // within 747 to 1274.
  [[gnu::always_inline]] static Loaded Read(Word p) {
    const Word characteristic = Format::Characteristic(p);
    const Word fraction = Format::Fraction(p);
    const bool zero = characteristic == 0 || fraction == 0;
    const auto magnitude =
        std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int32_t>(fraction)));
    // The sign moves to bit 63 in place, never as a one-bit value (see Flag).
    const std::uint64_t sign = static_cast<std::uint64_t>(p & Format::kSignMask)
                               << (formats::Binary64::kSignShift - Format::kSignShift);
    const std::uint64_t bits =
        (sign | (magnitude + HfpScale<Format>(characteristic))) & Mask64(!zero);
    return {bits, 0, HfpReadFlags<Format>(p)};
  }
};

// x converted to binary64, rounded to nearest, ties to even: exact when x has at most 53
// significant bits. The halves are placed in the fractions of 2^84 and 2^52 and the two
// subtracted with one rounding at the end, which vectorizes where an integer conversion would not.
[[gnu::always_inline]] inline double DoubleFromUint64(std::uint64_t x) {
  static constexpr std::uint64_t kTwoTo84 = UINT64_C(0x4530000000000000);
  static constexpr std::uint64_t kTwoTo52 = UINT64_C(0x4330000000000000);
  static constexpr std::uint64_t kTwoTo84PlusTwoTo52 = UINT64_C(0x4530000000100000);
  const double high = std::bit_cast<double>(kTwoTo84 | x >> 32) -
                      std::bit_cast<double>(kTwoTo84PlusTwoTo52);  // exact
  return high + std::bit_cast<double>(kTwoTo52 | (x & UINT64_C(0xFFFFFFFF)));
}

enum class LongCut { kTruncate, kNearest, kToOdd };

template <LongCut kCut>
struct FromHfpLong {
  static constexpr int kTallyGroups = kDialogGroups;
  using Format = formats::HfpLong;
  using Word = std::uint64_t;
  static constexpr bool kSpecials = false;
  static constexpr bool kSignedZero = false;
  static constexpr bool kCuts = true;

  static constexpr int kExcessBits =
      Format::kFractionBits - formats::Binary64::kSignificandBits;  // 3

  [[gnu::always_inline]] static Loaded Read(Word p) {
    const std::uint64_t characteristic = Format::Characteristic(p);
    const std::uint64_t fraction = Format::Fraction(p);
    const bool zero = characteristic == 0 || fraction == 0;

    // Cut: as many low bits go as the top kExcessBits bits have significant bits, so that the
    // first 53 significant bits stay.
    const std::uint64_t top = fraction >> (Format::kFractionBits - kExcessBits);
    const std::uint64_t cut = top | top >> 1 | top >> 2;
    const std::uint64_t lost = fraction & cut & Mask64(!zero);
    std::uint64_t kept = fraction;  // to nearest: the conversion rounds
    if constexpr (kCut == LongCut::kTruncate) kept = fraction & ~cut;
    if constexpr (kCut == LongCut::kToOdd)
      kept = (fraction & ~cut) | ((cut + 1) & Mask64(lost != 0));

    // Scale: the power of 16 is added to the exponent field, which stays within 715 to 1275;
    // a fraction rounded up to 2^56 is a power of 2 like any other.
    const auto magnitude = std::bit_cast<std::uint64_t>(DoubleFromUint64(kept));
    const std::uint64_t bits =
        ((p & Format::kSignMask) | (magnitude + HfpScale<Format>(characteristic))) & Mask64(!zero);
    return {bits, lost, HfpReadFlags<Format>(p)};
  }
};

// Both formats keep the sign in the top bit.
static_assert(formats::Binary64::kSignMask == formats::HfpLong::kSignMask);

}  // namespace kelvarin::recode
