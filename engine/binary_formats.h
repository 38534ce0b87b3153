// Field layouts of the bit patterns the working value converts to and from.
#pragma once

#include <cstdint>

namespace formats {

// IEEE 754 binary64: sign in bit 63, 11-bit exponent biased by 1023, 52-bit fraction.
struct Binary64 {
  static constexpr int kFractionBits = 52;
  static constexpr int kExponentBits = 11;
  static constexpr int kSignShift = 63;
  static constexpr int kBias = 1023;
  static constexpr std::uint64_t kFractionMask = UINT64_C(0x000FFFFFFFFFFFFF);
  static constexpr std::uint64_t kExponentMax = 0x7FF;  // infinities and NaNs
  static constexpr std::uint64_t kQuietBit = UINT64_C(0x0008000000000000);

  static constexpr std::uint64_t Sign(std::uint64_t p) { return p >> kSignShift; }
  static constexpr std::uint64_t Exponent(std::uint64_t p) {
    return (p >> kFractionBits) & kExponentMax;
  }
  static constexpr std::uint64_t Fraction(std::uint64_t p) { return p & kFractionMask; }
  static constexpr std::uint64_t Pack(std::uint64_t sign, std::uint64_t exponent,
                                      std::uint64_t fraction) {
    return (sign << kSignShift) | (exponent << kFractionBits) | fraction;
  }
};

// IEEE 754 binary32: sign in bit 31, 8-bit exponent biased by 127, 23-bit fraction.
struct Binary32 {
  static constexpr int kFractionBits = 23;
  static constexpr int kBias = 127;
};

// IBM System/360 hexadecimal floating point, long form: sign in bit 63, 7-bit characteristic
// (exponent of 16 biased by 64), 56-bit fraction with the radix point before bit 55.
struct HfpLong {
  static constexpr int kFractionBits = 56;
  static constexpr int kSignShift = 63;
  static constexpr int kBias = 64;
  static constexpr std::uint64_t kFractionMask = UINT64_C(0x00FFFFFFFFFFFFFF);
  static constexpr std::uint64_t kCharacteristicMask = 0x7F;
  static constexpr std::uint64_t kLargestMagnitude = UINT64_C(0x7FFFFFFFFFFFFFFF);

  static constexpr std::uint64_t Sign(std::uint64_t p) { return p >> kSignShift; }
  static constexpr std::uint64_t Characteristic(std::uint64_t p) {
    return (p >> kFractionBits) & kCharacteristicMask;
  }
  static constexpr std::uint64_t Fraction(std::uint64_t p) { return p & kFractionMask; }
};

// The short form is the high half of the long one: 6 hexadecimal fraction digits.
struct HfpShort {
  static constexpr int kShiftFromLong = 32;
};

// The working value: a 64-bit fraction without its leading 1, and a 16-bit word with the sign
// in bit 15 and a 15-bit exponent biased by 16383 (0 marks zero).
struct Working {
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  // Moves the binary64 bias to the working value's: 16383 - 1023.
  static constexpr int kBinary64Rebias = kBias - Binary64::kBias;
  // Where a binary64 fraction sits in the 64-bit working fraction.
  static constexpr int kBinary64FractionShift = 64 - Binary64::kFractionBits;
  // An IEEE infinity or NaN is carried with this exponent field.
  static constexpr std::uint16_t kIeeeSpecialExponent =
      static_cast<std::uint16_t>(Binary64::kExponentMax + kBinary64Rebias);
};

}  // namespace formats
