// Decode and encode of DEC VAX floating point (F, D, G, H), from a row's field widths and bias:
// 0.1f x 2^(e - bias), the leading 1 hidden, no subnormal, infinity, NaN or -0. Exponent 0 with
// sign 0 is zero whatever the fraction (a dirty zero); with sign 1 it is the reserved operand,
// read as the indefinite NaN. An encode rounds to nearest with ties to even or cuts toward zero;
// below the smallest normal it writes zero, beyond the largest magnitude (or an infinity) the
// largest of the sign, a NaN as the reserved operand and -0 as +0.
#pragma once

#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

template <typename Int>
struct VaxFields {
  int fractionBits;
  int signShift;
  unsigned maxField;
  Int fractionMask;
  Int hiddenBit;
  int lowestQuantum;  // of the smallest normal's last bit: it is 2^-bias

  constexpr explicit VaxFields(const Format& format)
      : fractionBits(format.fractionBits),
        signShift(format.fractionBits + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Int{1} << format.fractionBits) - 1),
        hiddenBit(Int{1} << format.fractionBits),
        lowestQuantum(-format.bias - format.fractionBits) {}
};

template <typename Int>
[[gnu::always_inline]] inline void DecodeVaxOne(const Format& format, const VaxFields<Int>& f,
                                                Int p, ExactValueOf<Int>& v) {
  const Int fraction = p & f.fractionMask;
  const auto field = static_cast<unsigned>(p >> f.fractionBits) & f.maxField;
  const bool negative = (p >> f.signShift & 1) != 0;
  const bool reserved = field == 0 && negative;
  v.kind = reserved ? ValueClass::kNaN : field == 0 ? ValueClass::kZero : ValueClass::kFinite;
  v.negative = negative;  // the reserved operand's sign is the indefinite's
  v.quiet = true;
  v.cut = false;
  v.exponent = static_cast<int>(field) - format.bias - f.fractionBits - 1;
  v.significand = fraction | f.hiddenBit;
  v.payload = 0;
  v.notes = Flag(reserved, kReservedOperandRead) |
            Flag(field == 0 && !negative && fraction != 0, kDirtyZeroRead);
}

template <typename Int, typename ValueInt>
[[gnu::always_inline]] inline Int EncodeVaxOne(const VaxFields<Int>& f, Direction direction,
                                               const ExactValueOf<ValueInt>& v,
                                               std::uint32_t& flags) {
  const Int signBit = Int{1} << f.signShift;
  const Int sign = v.negative ? signBit : 0;
  const Int largest = signBit - 1;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  switch (v.kind) {
    case ValueClass::kZero:
      flags = notes | Flag(v.negative, kZeroSignDropped);
      return 0;
    case ValueClass::kInfinity:
      flags = notes | kOverflowed;
      return sign | largest;
    case ValueClass::kNaN:
      // It reads back as the indefinite: negative, quiet, no payload.
      flags = v.notes | kNanAsReserved | Flag(v.payload != 0, kNanPayloadTruncated) |
              Flag(!v.negative, kLost);
      return signBit;
    case ValueClass::kFinite:
      break;
  }
  const int leading = v.exponent + BitLength(v.significand) - 1;
  int quantum = leading - f.fractionBits;
  if (quantum < f.lowestQuantum) quantum = f.lowestQuantum;
  const int highestQuantum = f.lowestQuantum + static_cast<int>(f.maxField) - 1;
  if (quantum > highestQuantum) {
    flags = notes | kOverflowed;
    return sign | largest;
  }
  const auto rounded = ShiftRightRoundedTo<Int>(v.significand, quantum - v.exponent, direction);
  Int kept = rounded.value;
  if ((kept >> (f.fractionBits + 1)) != 0) {
    kept >>= 1;
    ++quantum;
  }
  if (kept < f.hiddenBit) {
    flags = notes | kUnderflowedToZero;
    return 0;
  }
  if (quantum > highestQuantum) {
    flags = notes | kOverflowed;
    return sign | largest;
  }
  const auto field = static_cast<unsigned>(quantum - f.lowestQuantum + 1);
  flags = notes | Flag(rounded.inexact || v.cut, kRounded);
  return sign | Int{field} << f.fractionBits | (kept & f.fractionMask);
}

// A format of the family, its row and fields held by value so that a loop keeps them in
// registers; Int is std::uint64_t for formats of up to 8 bytes, else Uint128. VAX clamps every
// overflow already: saturation changes nothing.
template <typename IntType>
struct VaxCodec {
  using Int = IntType;
  Format format;
  VaxFields<Int> fields;

  constexpr explicit VaxCodec(const Format& row) : format(row), fields(row) {}

  [[gnu::always_inline]] void Decode(Int p, ExactValueOf<Int>& v) const {
    DecodeVaxOne(format, fields, p, v);
  }
  template <typename ValueInt>
  [[gnu::always_inline]] Int Encode(Direction direction, bool, const ExactValueOf<ValueInt>& v,
                                    std::uint32_t& flags) const {
    return EncodeVaxOne(fields, direction, v, flags);
  }
};

}  // namespace kelvarin::recode
