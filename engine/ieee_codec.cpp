// Decode and encode of the IEEE 754 binary interchange formats, from a row's field widths and
// bias: a hidden bit, subnormals below the normal range, infinities and NaNs at the largest
// exponent. Zeros keep their sign; an encode rounds to nearest with ties to even, or toward zero,
// with gradual underflow and overflow to infinity (to the largest finite magnitude toward zero or
// where the row saturates); a NaN is written quiet with its payload's first bits.
#include <algorithm>

#include "codec.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

using Class = ValueClass;

template <typename Int>
struct Fields {
  int fractionBits;
  int signShift;
  unsigned maxField;  // of infinities and NaNs
  Int fractionMask;
  Int quietBit;

  explicit Fields(const Format& format)
      : fractionBits(format.fractionBits),
        signShift(format.fractionBits + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Int{1} << format.fractionBits) - 1),
        quietBit(Int{1} << (format.fractionBits - 1)) {}
};

// Into the array's element, field by field: a value built aside and copied would be stored in
// halves and loaded whole, which stalls the processor's store forwarding.
template <typename Int>
void DecodeOne(const Format& format, const Fields<Int>& f, Int p, ExactValueOf<Int>& v) {
  const Int fraction = p & f.fractionMask;
  const auto field = static_cast<unsigned>(p >> f.fractionBits) & f.maxField;
  const bool special = field == f.maxField && format.rules.hasInfinity;
  const bool nan = special && fraction != 0;
  const bool quiet = (fraction & f.quietBit) != 0;
  const int payloadBits = f.fractionBits - 1;
  v.kind = special ? (nan ? Class::kNaN : Class::kInfinity)
                   : (field == 0 && fraction == 0 ? Class::kZero : Class::kFinite);
  v.negative = (p >> f.signShift & 1) != 0;
  v.quiet = quiet;
  v.cut = false;
  v.exponent = static_cast<int>(std::max(field, 1u)) - format.bias - f.fractionBits;
  v.significand = field == 0 ? fraction : fraction | (f.fractionMask + 1);
  v.payload = payloadBits > 0 ? (fraction & (f.quietBit - 1)) << (kIntBits<Int> - payloadBits) : 0;
  v.notes = Flag(nan && !quiet, kNanQuieted);
}

template <typename Int>
Int EncodeOne(const Format& format, const Fields<Int>& f, Direction direction,
              const ExactValueOf<Int>& v, std::uint32_t& flags) {
  const Int sign = Int{v.negative} << f.signShift;
  const Int infinity = Int{f.maxField} << f.fractionBits;
  const Int largest = infinity - 1;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  switch (v.kind) {
    case Class::kZero:
      flags = notes | Flag(v.negative && !format.rules.signedZero, kZeroSignDropped);
      return format.rules.signedZero ? sign : 0;
    case Class::kInfinity:
      flags = notes | Flag(!format.rules.hasInfinity, kOverflowed);
      return sign | (format.rules.hasInfinity ? infinity : largest);
    case Class::kNaN: {
      if (!format.rules.hasNan) {
        flags = notes | kNanAsLargest;
        return largest;
      }
      // Quiet, with as much of the payload as the fraction holds below the quiet bit.
      const int payloadBits = f.fractionBits - 1;
      const Int kept = payloadBits > 0 ? v.payload >> (kIntBits<Int> - payloadBits) : 0;
      const Int dropped = payloadBits > 0 ? v.payload << payloadBits : v.payload;
      flags = v.notes | Flag(dropped != 0, kNanPayloadTruncated);
      return sign | infinity | f.quietBit | kept;
    }
    case Class::kFinite:
      break;
  }

  // Scale: the exponent of the leading bit, held at the lowest normal one below the range.
  const int leading = v.exponent + BitLength(v.significand) - 1;
  const int lowest = 1 - format.bias;
  const int highest = static_cast<int>(f.maxField) - 1 - format.bias;
  const int scale = std::max(leading, lowest);
  // Beyond the largest finite magnitude, before or after rounding.
  const auto overflow = [&] {
    const bool toInfinity =
        format.rules.hasInfinity && !format.rules.saturates && direction == Direction::kNearestEven;
    flags = notes | kOverflowed;
    return sign | (toInfinity ? infinity : largest);
  };
  if (leading > highest) return overflow();
  // Round to the unit of the last fraction bit. The significand keeps its leading 1 above the
  // fraction, which adds 1 to the exponent field, and a carry to 2^(fractionBits + 1) adds 2.
  const auto rounded =
      ShiftRightRounded(v.significand, scale - f.fractionBits - v.exponent, direction);
  const Int kept = rounded.value;
  const bool inexact = rounded.inexact || v.cut;
  const Int magnitude =
      (Int{static_cast<unsigned>(scale + format.bias - 1)} << f.fractionBits) + kept;
  const auto field = static_cast<unsigned>(magnitude >> f.fractionBits);
  if (field >= f.maxField) return overflow();
  if (kept == 0) {
    flags = notes | kUnderflowedToZero;
    return format.rules.signedZero ? sign : 0;
  }
  flags = notes | Flag(inexact, kRounded) | Flag(inexact && field == 0, kUnderflowedToSubnormal);
  return sign | magnitude;
}

template <typename Int>
void DecodeAll(const Format& format, const Int* images, ExactValueOf<Int>* values,
               std::size_t count) {
  const Fields<Int> fields(format);
  for (std::size_t i = 0; i < count; ++i) DecodeOne(format, fields, images[i], values[i]);
}

template <typename Int>
void EncodeAll(const Format& format, Direction direction, const ExactValueOf<Int>* values,
               Int* images, std::uint32_t* flags, std::size_t count) {
  const Fields<Int> fields(format);
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = EncodeOne(format, fields, direction, values[i], flags[i]);
  }
}

}  // namespace

void DecodeIeee(const Format& format, const RegisterImage* images, ExactValue* values,
                std::size_t count) {
  DecodeAll(format, images, values, count);
}

void EncodeIeee(const Format& format, Direction direction, const ExactValue* values,
                RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  EncodeAll(format, direction, values, images, flags, count);
}

void DecodeIeee64(const Format& format, const std::uint64_t* images, ExactValue64* values,
                  std::size_t count) {
  DecodeAll(format, images, values, count);
}

void EncodeIeee64(const Format& format, Direction direction, const ExactValue64* values,
                  std::uint64_t* images, std::uint32_t* flags, std::size_t count) {
  EncodeAll(format, direction, values, images, flags, count);
}

}  // namespace kelvarin::recode
