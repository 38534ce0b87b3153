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
#include <bit>

#include "codec.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

using Class = ExactValue::Class;

struct Fields {
  int fractionBits;
  int digitBits;
  int digitShift;  // log2(digitBits): a digit's bits are a power of 2
  int signShift;
  int maxCharacteristic;
  Uint128 fractionMask;
  Uint128 firstDigitOne;  // a fraction below it, and not 0, is unnormalized

  explicit Fields(const Format& format)
      : fractionBits(format.fractionBits),
        digitBits(format.radixBits),
        digitShift(std::countr_zero(static_cast<unsigned>(format.radixBits))),
        signShift(format.fractionBits + format.exponentBits),
        maxCharacteristic((1 << format.exponentBits) - 1),
        fractionMask((Uint128{1} << format.fractionBits) - 1),
        firstDigitOne(Uint128{1} << (format.fractionBits - format.radixBits)) {}
};

// A row whose fields fill less than its element holds two numbers of half the digits each: its
// image folded into one sign, characteristic and fraction, and back.
struct Parts {
  bool two;
  int lowDigitBits;  // of each part's fraction
  int highShift;     // where the high part starts in the image

  explicit Parts(const Format& format)
      : two(static_cast<std::size_t>(1 + format.exponentBits + format.fractionBits) <
            8 * format.size),
        lowDigitBits(format.fractionBits / 2),
        highShift(static_cast<int>(4 * format.size)) {}

  RegisterImage Fold(RegisterImage p) const {
    if (!two) return p;
    return (p >> highShift) << lowDigitBits | (p & ((Uint128{1} << lowDigitBits) - 1));
  }

  RegisterImage Unfold(const Fields& f, RegisterImage folded) const {
    if (!two || folded == 0) return folded;
    const Uint128 high = folded >> lowDigitBits;
    const auto characteristic = static_cast<int>(folded >> f.fractionBits) & f.maxCharacteristic;
    const Uint128 lowCharacteristic = static_cast<unsigned>(
        (characteristic - f.fractionBits / f.digitBits / 2) & f.maxCharacteristic);
    const Uint128 lowSign = folded >> f.signShift << (highShift - 1);
    return high << highShift | lowSign | lowCharacteristic << lowDigitBits |
           (folded & ((Uint128{1} << lowDigitBits) - 1));
  }
};

// Into the array's element, field by field: a value built aside and copied would be stored in
// halves and loaded whole, which stalls the processor's store forwarding.
void DecodeOne(const Format& format, const Fields& f, RegisterImage p, ExactValue& v) {
  const Uint128 fraction = p & f.fractionMask;
  const auto characteristic = static_cast<int>(p >> f.fractionBits) & f.maxCharacteristic;
  const bool negative = (p >> f.signShift & 1) != 0;
  const bool number = fraction != 0 && characteristic != 0;
  v.kind = number ? Class::kFinite : Class::kZero;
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
RegisterImage EncodeOne(const Format& format, const Fields& f, Direction direction,
                        const ExactValue& v, std::uint32_t& flags) {
  const Uint128 sign = Uint128{v.negative} << f.signShift;
  const Uint128 largest = (Uint128{1} << f.signShift) - 1;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  switch (v.kind) {
    case Class::kZero:
      flags = notes | Flag(v.negative, kZeroSignDropped);
      return 0;
    case Class::kInfinity:
      flags = notes | kOverflowed;
      return sign | largest;
    case Class::kNaN:
      flags = notes | kNanAsLargest;
      return largest;
    case Class::kFinite:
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
  const Rounded rounded = ShiftRightRounded(v.significand, unit - v.exponent, direction);
  Uint128 fraction = rounded.value;
  const bool inexact = rounded.inexact || v.cut;
  if (fraction > f.fractionMask) {
    fraction >>= f.digitBits;
    if (++characteristic > f.maxCharacteristic) {
      flags = notes | kOverflowed;
      return sign | largest;
    }
  }
  flags = notes | Flag(inexact, kRounded) | Flag(characteristic == 0, kCharacteristicZeroWritten);
  return sign | Uint128{static_cast<unsigned>(characteristic)} << f.fractionBits | fraction;
}

}  // namespace

void DecodeHfp(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  const Fields fields(format);
  const Parts parts(format);
  for (std::size_t i = 0; i < count; ++i) {
    DecodeOne(format, fields, parts.Fold(images[i]), values[i]);
  }
}

void EncodeHfp(const Format& format, Direction direction, bool, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  const Fields fields(format);
  const Parts parts(format);
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = parts.Unfold(fields, EncodeOne(format, fields, direction, values[i], flags[i]));
  }
}

}  // namespace kelvarin::recode
