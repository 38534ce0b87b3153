// Decode and encode of DEC VAX floating point (F, D, G, H), from a row's field widths and bias:
// 0.1f x 2^(e - bias), the leading 1 hidden, no subnormal, infinity, NaN or -0. Exponent 0 with
// sign 0 is zero whatever the fraction (a dirty zero); with sign 1 it is the reserved operand,
// read as the indefinite NaN. An encode rounds to nearest with ties to even or cuts toward zero;
// below the smallest normal it writes zero, beyond the largest magnitude (or an infinity) the
// largest of the sign, a NaN as the reserved operand and -0 as +0.
#include "codec.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

using Class = ExactValue::Class;

struct Fields {
  int fractionBits;
  int signShift;
  unsigned maxField;
  Uint128 fractionMask;
  Uint128 hiddenBit;
  int lowestQuantum;  // of the smallest normal's last bit: it is 2^-bias

  explicit Fields(const Format& format)
      : fractionBits(format.fractionBits),
        signShift(format.fractionBits + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Uint128{1} << format.fractionBits) - 1),
        hiddenBit(Uint128{1} << format.fractionBits),
        lowestQuantum(-format.bias - format.fractionBits) {}
};

void DecodeOne(const Format& format, const Fields& f, RegisterImage p, ExactValue& v) {
  const Uint128 fraction = p & f.fractionMask;
  const auto field = static_cast<unsigned>(p >> f.fractionBits) & f.maxField;
  const bool negative = (p >> f.signShift & 1) != 0;
  const bool reserved = field == 0 && negative;
  v.kind = reserved ? Class::kNaN : field == 0 ? Class::kZero : Class::kFinite;
  v.negative = negative;  // the reserved operand's sign is the indefinite's
  v.quiet = true;
  v.cut = false;
  v.exponent = static_cast<int>(field) - format.bias - f.fractionBits - 1;
  v.significand = fraction | f.hiddenBit;
  v.payload = 0;
  v.notes = Flag(reserved, kReservedOperandRead) |
            Flag(field == 0 && !negative && fraction != 0, kDirtyZeroRead);
}

RegisterImage EncodeOne(const Fields& f, Direction direction, const ExactValue& v,
                        std::uint32_t& flags) {
  const Uint128 signBit = Uint128{1} << f.signShift;
  const Uint128 sign = v.negative ? signBit : 0;
  const Uint128 largest = signBit - 1;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  switch (v.kind) {
    case Class::kZero:
      flags = notes | Flag(v.negative, kZeroSignDropped);
      return 0;
    case Class::kInfinity:
      flags = notes | kOverflowed;
      return sign | largest;
    case Class::kNaN:
      // It reads back as the indefinite: negative, quiet, no payload.
      flags = v.notes | kNanAsReserved | Flag(v.payload != 0, kNanPayloadTruncated) |
              Flag(!v.negative, kLost);
      return signBit;
    case Class::kFinite:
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
  const Rounded rounded = ShiftRightRounded(v.significand, quantum - v.exponent, direction);
  Uint128 kept = rounded.value;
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
  return sign | Uint128{field} << f.fractionBits | (kept & f.fractionMask);
}

}  // namespace

void DecodeVax(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  const Fields fields(format);
  for (std::size_t i = 0; i < count; ++i) DecodeOne(format, fields, images[i], values[i]);
}

// VAX clamps every overflow already: saturation changes nothing.
void EncodeVax(const Format& format, Direction direction, bool, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  const Fields fields(format);
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = EncodeOne(fields, direction, values[i], flags[i]);
  }
}

}  // namespace kelvarin::recode
