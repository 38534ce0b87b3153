// Field layouts of the bit patterns the working value converts to and from.
#pragma once

#include <cstdint>

namespace kelvarin::formats {

// An IEEE 754 binary format in the word Bits: the sign in the top bit, then kExponentBits of
// exponent biased by 2^(kExponentBits - 1) - 1, then kFractionBits of fraction. A normal value is
// (-1)^s x significand x 2^(e - kExponentOffset), the significand being the fraction with the
// implicit bit set; an exponent field of 0 holds zeros and subnormals (read as e = 1 without the
// implicit bit), the largest one infinities and NaNs.
template <typename Bits, int FractionBits, int ExponentBits>
struct IeeeBinary {
  static constexpr int kFractionBits = FractionBits;
  static constexpr int kExponentBits = ExponentBits;
  static constexpr int kSignificandBits = kFractionBits + 1;
  static constexpr int kSignShift = kExponentBits + kFractionBits;
  static constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  static constexpr int kExponentOffset = kBias + kFractionBits;

  static constexpr Bits kSignMask = Bits{1} << kSignShift;
  static constexpr Bits kExponentMax = (Bits{1} << kExponentBits) - 1;  // infinities and NaNs
  static constexpr Bits kExponentMask = kExponentMax << kFractionBits;
  static constexpr Bits kFractionMask = (Bits{1} << kFractionBits) - 1;
  static constexpr Bits kHiddenBit = Bits{1} << kFractionBits;
  static constexpr Bits kQuietBit = Bits{1} << (kFractionBits - 1);

  static constexpr Bits Sign(Bits p) { return p >> kSignShift; }
  static constexpr Bits Exponent(Bits p) { return (p >> kFractionBits) & kExponentMax; }
  static constexpr Bits Fraction(Bits p) { return p & kFractionMask; }
  static constexpr Bits Pack(Bits sign, Bits exponent, Bits fraction) {
    return static_cast<Bits>((sign << kSignShift) | (exponent << kFractionBits) | fraction);
  }
};

using Binary64 = IeeeBinary<std::uint64_t, 52, 11>;
using Binary32 = IeeeBinary<std::uint32_t, 23, 8>;

static_assert(Binary64::kBias == 1023 && Binary64::kExponentOffset == 1075);
static_assert(Binary64::kSignMask == UINT64_C(0x8000000000000000));
static_assert(Binary64::kExponentMask == UINT64_C(0x7FF0000000000000));
static_assert(Binary64::kFractionMask == UINT64_C(0x000FFFFFFFFFFFFF));
static_assert(Binary64::kQuietBit == UINT64_C(0x0008000000000000));
static_assert(Binary32::kBias == 127 && Binary32::kExponentOffset == 150);
static_assert(Binary32::kSignMask == UINT32_C(0x80000000));
static_assert(Binary32::kExponentMask == UINT32_C(0x7F800000));
static_assert(Binary32::kFractionMask == UINT32_C(0x007FFFFF));
static_assert(Binary32::kQuietBit == UINT32_C(0x00400000));

// IBM System/360 hexadecimal floating point in the word Bits: the sign in the top bit, a 7-bit
// characteristic (the exponent of 16 biased by 64), and kFractionBits of fraction, read as
// hexadecimal digits with the radix point before the first: (-1)^s x 0.f x 16^(c - 64).
template <typename Bits, int FractionBits>
struct Hfp {
  static constexpr int kFractionBits = FractionBits;
  static constexpr int kCharacteristicBits = 7;
  static constexpr int kDigitBits = 4;
  static constexpr int kDigitShift = 2;  // log2(kDigitBits)
  static constexpr int kSignShift = kCharacteristicBits + kFractionBits;
  static constexpr int kBias = 64;

  static constexpr Bits kSignMask = Bits{1} << kSignShift;
  static constexpr Bits kCharacteristicMask = (Bits{1} << kCharacteristicBits) - 1;
  static constexpr Bits kFractionMask = (Bits{1} << kFractionBits) - 1;
  static constexpr Bits kLargestMagnitude = kSignMask - 1;
  // The fraction whose first hexadecimal digit is 1 and the others 0: a fraction below it, and
  // not 0, is unnormalized.
  static constexpr Bits kFirstDigitOne = Bits{1} << (kFractionBits - kDigitBits);

  // The range in binary exponents: magnitudes from 2^-260 (first digit 1, characteristic 0) up
  // to, not including, 2^252 (16^(127 - 64)).
  static constexpr int kLowestBinaryExponent = -kDigitBits * (kBias + 1);
  static constexpr int kBinaryExponentLimit =
      kDigitBits * (static_cast<int>(kCharacteristicMask) - kBias);

  // 2^binaryExponent lies in the range. One unsigned comparison: an exponent below the lowest
  // wraps round to a large number.
  static constexpr bool WithinRange(int binaryExponent) {
    return static_cast<unsigned>(binaryExponent - kLowestBinaryExponent) <
           static_cast<unsigned>(kBinaryExponentLimit - kLowestBinaryExponent);
  }

  static constexpr Bits Sign(Bits p) { return p >> kSignShift; }
  static constexpr Bits Characteristic(Bits p) {
    return (p >> kFractionBits) & kCharacteristicMask;
  }
  static constexpr Bits Fraction(Bits p) { return p & kFractionMask; }
};

// The long form: 14 hexadecimal fraction digits.
using HfpLong = Hfp<std::uint64_t, 56>;

// The short form is the high half of the long one: 6 hexadecimal fraction digits.
struct HfpShort : Hfp<std::uint32_t, 24> {
  static constexpr int kShiftFromLong = HfpLong::kFractionBits - kFractionBits;
};

static_assert(HfpLong::kDigitBits == 1 << HfpLong::kDigitShift);
static_assert(HfpLong::kLowestBinaryExponent == -260 && HfpLong::kBinaryExponentLimit == 252);
static_assert(HfpLong::kFractionMask == UINT64_C(0x00FFFFFFFFFFFFFF));
static_assert(HfpLong::kCharacteristicMask == 0x7F);
static_assert(HfpLong::kLargestMagnitude == UINT64_C(0x7FFFFFFFFFFFFFFF));
static_assert(HfpShort::kShiftFromLong == 32);
static_assert(HfpShort::kFractionMask == UINT32_C(0x00FFFFFF));
static_assert(HfpShort::kLargestMagnitude == UINT32_C(0x7FFFFFFF));
static_assert(HfpLong::kFirstDigitOne == UINT64_C(0x0010000000000000));
static_assert(HfpShort::kFirstDigitOne == UINT32_C(0x00100000));

// The working value: a 64-bit fraction without its leading 1, and a 16-bit word with the sign
// in bit 15 and a 15-bit exponent biased by 16383 (0 marks zero).
struct Working {
  static constexpr int kFractionBits = 64;
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  // The leading 1 of a significand held in 64 bits, above the fraction.
  static constexpr std::uint64_t kLeadingOne = UINT64_C(1) << (kFractionBits - 1);
  // Moves the binary64 bias to the working value's: 16383 - 1023.
  static constexpr int kBinary64Rebias = kBias - Binary64::kBias;
  // Where a binary64 fraction sits in the 64-bit working fraction.
  static constexpr int kBinary64FractionShift = kFractionBits - Binary64::kFractionBits;
  // Where a System/360 long fraction sits in the 64-bit working fraction.
  static constexpr int kHfpLongFractionShift = kFractionBits - HfpLong::kFractionBits;
  // An IEEE infinity or NaN is carried with this exponent field.
  static constexpr std::uint16_t kIeeeSpecialExponent =
      static_cast<std::uint16_t>(Binary64::kExponentMax + kBinary64Rebias);
};

}  // namespace kelvarin::formats
