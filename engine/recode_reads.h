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

namespace recode {

// All ones for true, all zeros for false: results are selected with masks, since the compiler
// turns conditional expressions into branches here, and mixed data mispredicts them.
constexpr std::uint64_t Mask64(bool condition) {
  return 0 - static_cast<std::uint64_t>(condition);
}
constexpr std::uint32_t Mask32(bool condition) {
  return 0 - static_cast<std::uint32_t>(condition);
}

// A source element as the writes take it.
struct Loaded {
  std::uint64_t bits;      // a binary64 pattern of the value read, cut as the read says
  std::uint64_t lostBits;  // not 0 when the cut changed the value
  bool signalling;         // a signalling NaN, which `bits` may already hold quiet
  std::uint32_t flags;     // what the reading noted (Outcome bits)
};

struct FromBinary64 {
  using Format = formats::Binary64;
  using Word = std::uint64_t;

  static Loaded Read(Word p) {
    const bool nan = Format::Exponent(p) == Format::kExponentMax && Format::Fraction(p) != 0;
    return {p, 0, nan && (p & Format::kQuietBit) == 0, 0};
  }
};

struct FromBinary32 {
  using Format = formats::Binary32;
  using Word = std::uint32_t;

  static Loaded Read(Word p) {
    // The processor's widening is exact and quiets a signalling NaN, as in SetSingle.
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(std::bit_cast<float>(p)));
    const bool nan = Format::Exponent(p) == Format::kExponentMax && Format::Fraction(p) != 0;
    return {bits, 0, nan && (p & Format::kQuietBit) == 0, 0};
  }
};

// What reading a System/360 pattern notes about it, whatever it is written as: the target is
// another format, so a zero with the sign bit set loses its sign.
template <typename Hfp, typename Word>
std::uint32_t HfpReadFlags(Word p) {
  const auto characteristic = Hfp::Characteristic(p);
  const auto fraction = Hfp::Fraction(p);
  return Flag(fraction != 0 && fraction < Hfp::kFirstDigitOne, kUnnormalized) |
         Flag(characteristic == 0 && fraction != 0, kCharacteristicZeroRead) |
         Flag(fraction == 0 && Hfp::Sign(p) != 0, kZeroSignDropped);
}

// The exponent field's share of the value of a System/360 pattern whose fraction, read as an
// integer, is already in a binary64 pattern: 16^(characteristic - 64) / 2^kFractionBits.
template <typename Hfp>
std::uint64_t HfpScale(std::uint64_t characteristic) {
  return (Hfp::kDigitBits * characteristic - Hfp::kDigitBits * Hfp::kBias - Hfp::kFractionBits)
         << formats::Binary64::kFractionBits;
}

struct FromHfpShort {
  using Format = formats::HfpShort;
  using Word = std::uint32_t;

  // Exact: the 24-bit fraction converts exactly, and the power of 16 keeps the exponent field
  // within 747 to 1274.
  static Loaded Read(Word p) {
    const std::uint64_t characteristic = Format::Characteristic(p);
    const std::uint32_t fraction = Format::Fraction(p);
    const bool zero = characteristic == 0 || fraction == 0;
    const auto magnitude =
        std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int32_t>(fraction)));
    const std::uint64_t sign = static_cast<std::uint64_t>(Format::Sign(p))
                               << formats::Binary64::kSignShift;
    const std::uint64_t bits =
        (sign | (magnitude + HfpScale<Format>(characteristic))) & Mask64(!zero);
    return {bits, 0, false, HfpReadFlags<Format>(p)};
  }
};

// x converted to binary64, rounded to nearest, ties to even: exact when x has at most 53
// significant bits. The halves are placed in the fractions of 2^84 and 2^52 and the two
// subtracted with one rounding at the end, which vectorizes where an integer conversion would not.
inline double DoubleFromUint64(std::uint64_t x) {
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
  using Format = formats::HfpLong;
  using Word = std::uint64_t;

  static constexpr int kExcessBits =
      Format::kFractionBits - formats::Binary64::kSignificandBits;  // 3

  static Loaded Read(Word p) {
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
    return {bits, lost, false, HfpReadFlags<Format>(p)};
  }
};

// Both formats keep the sign in the top bit.
static_assert(formats::Binary64::kSignMask == formats::HfpLong::kSignMask);

}  // namespace recode
