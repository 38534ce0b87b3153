// Decode and encode of IBM System/360 hexadecimal floating point, from a row's field widths,
// bias and radix: a fraction of hexadecimal digits with the radix point before the first, no
// hidden digit, no infinity and no NaN. A fraction of 0 reads as +0 and so does a
// characteristic of 0, as Kelvarin reads such patterns; unnormalized fractions read exactly. An
// encode writes the normalized form, rounded to nearest with ties to even or cut toward zero on
// the last digit; zero of either sign as the all-zero pattern, a magnitude below the lowest
// normalized one as zero, a magnitude beyond the largest one (rounded, or an infinity) as the
// largest of its sign, a NaN as the positive largest magnitude. Extended is two long numbers, the
// high part first: its digits are the high part's and the low part's, whose sign and
// characteristic are ignored when read; written, the low part has the high part's sign and its
// characteristic less 14 (modulo 128), and zero is all zero bits.
#pragma once

#include <bit>
#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

template <typename Int>
struct HfpFields {
  int fractionBits;
  int digitBits;
  int digitShift;  // log2(digitBits): a digit's bits are a power of 2
  int signShift;
  int maxCharacteristic;
  Int fractionMask;
  Int firstDigitOne;  // a fraction below it, and not 0, is unnormalized

  constexpr explicit HfpFields(const Format& format)
      : fractionBits(format.fractionBits),
        digitBits(format.radixBits),
        digitShift(std::countr_zero(static_cast<unsigned>(format.radixBits))),
        signShift(format.fractionBits + format.exponentBits),
        maxCharacteristic((1 << format.exponentBits) - 1),
        fractionMask((Int{1} << format.fractionBits) - 1),
        firstDigitOne(Int{1} << (format.fractionBits - format.radixBits)) {}
};

// A row whose fields fill less than its element holds two numbers of half the digits each: its
// image folded into one sign, characteristic and fraction, and back.
template <typename Int>
struct HfpParts {
  bool two;
  int lowDigitBits;  // of each part's fraction
  int highShift;     // where the high part starts in the image

  constexpr explicit HfpParts(const Format& format)
      : two(static_cast<std::size_t>(1 + format.exponentBits + format.fractionBits) <
            8 * format.size),
        lowDigitBits(format.fractionBits / 2),
        highShift(static_cast<int>(4 * format.size)) {}

  [[gnu::always_inline]] Int Fold(Int p) const {
    if (!two) return p;
    return (p >> highShift) << lowDigitBits | (p & ((Int{1} << lowDigitBits) - 1));
  }

  [[gnu::always_inline]] Int Unfold(const HfpFields<Int>& f, Int folded) const {
    if (!two || folded == 0) return folded;
    const Int high = folded >> lowDigitBits;
    const auto characteristic = static_cast<int>(folded >> f.fractionBits) & f.maxCharacteristic;
    const Int lowCharacteristic = static_cast<unsigned>(
        (characteristic - f.fractionBits / f.digitBits / 2) & f.maxCharacteristic);
    const Int lowSign = folded >> f.signShift << (highShift - 1);
    return high << highShift | lowSign | lowCharacteristic << lowDigitBits |
           (folded & ((Int{1} << lowDigitBits) - 1));
  }
};

// Into the array's element, field by field: a value built aside and copied would be stored in
// halves and loaded whole, which stalls the processor's store forwarding.
template <typename Int>
[[gnu::always_inline]] inline void DecodeHfpOne(const Format& format, const HfpFields<Int>& f,
                                                Int p, ExactValueOf<Int>& v) {
  const Int fraction = p & f.fractionMask;
  const auto characteristic = static_cast<int>(p >> f.fractionBits) & f.maxCharacteristic;
  const bool negative = (p >> f.signShift & 1) != 0;
  const bool number = fraction != 0 && characteristic != 0;
  v.kind = number ? ValueClass::kFinite : ValueClass::kZero;
  v.negative = negative && number;
  v.quiet = false;
  v.cut = false;
  v.exponent = f.digitBits * (characteristic - format.bias) - f.fractionBits;
  v.significand = fraction;
  v.payload = 0;
  v.notes = Flag(fraction != 0 && fraction < f.firstDigitOne, kUnnormalized) |
            Flag(fraction == 0 && negative, kZeroSignDropped) |
            Flag(fraction != 0 && characteristic == 0, kCharacteristicZeroRead);
}

// Saturation changes nothing: an overflow is clamped already.
template <typename Int, typename ValueInt>
[[gnu::always_inline]] inline Int EncodeHfpOne(const Format& format, const HfpFields<Int>& f,
                                               Direction direction, const ExactValueOf<ValueInt>& v,
                                               std::uint32_t& flags) {
  const Int sign = Int{v.negative} << f.signShift;
  const Int largest = (Int{1} << f.signShift) - 1;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  switch (v.kind) {
    case ValueClass::kZero:
      flags = notes | Flag(v.negative, kZeroSignDropped);
      return 0;
    case ValueClass::kInfinity:
      flags = notes | kOverflowed;
      return sign | largest;
    case ValueClass::kNaN:
      flags = notes | kNanAsLargest;
      return largest;
    case ValueClass::kFinite:
      break;
  }

  // Scale: the characteristic of the normalized form, 16^(c - bias - 1) <= magnitude < 16^(c -
  // bias), judged on the exact value at the low end of the range.
  const int leading = v.exponent + BitLength(v.significand) - 1;
  // The shift of a negative number rounds down, as the characteristic needs.
  int characteristic = (leading >> f.digitShift) + 1 + format.bias;
  if (characteristic < 0) {
    flags = notes | kUnderflowedToZero;
    return 0;
  }
  if (characteristic > f.maxCharacteristic) {
    flags = notes | kOverflowed;
    return sign | largest;
  }
  // Round to the unit of the last digit; a carry out of the fraction moves to the characteristic.
  const int unit = f.digitBits * (characteristic - format.bias) - f.fractionBits;
  const auto rounded = ShiftRightRoundedTo<Int>(v.significand, unit - v.exponent, direction);
  Int fraction = rounded.value;
  const bool inexact = rounded.inexact || v.cut;
  if (fraction > f.fractionMask) {
    fraction >>= f.digitBits;
    if (++characteristic > f.maxCharacteristic) {
      flags = notes | kOverflowed;
      return sign | largest;
    }
  }
  flags = notes | Flag(inexact, kRounded) | Flag(characteristic == 0, kCharacteristicZeroWritten);
  return sign | Int{static_cast<unsigned>(characteristic)} << f.fractionBits | fraction;
}

// A format of the family, its row, fields and parts held by value so that a loop keeps them in
// registers; Int is std::uint64_t for formats of up to 8 bytes, else Uint128.
template <typename IntType>
struct HfpCodec {
  using Int = IntType;
  Format format;
  HfpFields<Int> fields;
  HfpParts<Int> parts;

  constexpr explicit HfpCodec(const Format& row) : format(row), fields(row), parts(row) {}

  [[gnu::always_inline]] void Decode(Int p, ExactValueOf<Int>& v) const {
    DecodeHfpOne(format, fields, parts.Fold(p), v);
  }
  template <typename ValueInt>
  [[gnu::always_inline]] Int Encode(Direction direction, bool, const ExactValueOf<ValueInt>& v,
                                    std::uint32_t& flags) const {
    return parts.Unfold(fields, EncodeHfpOne(format, fields, direction, v, flags));
  }
};

}  // namespace kelvarin::recode
