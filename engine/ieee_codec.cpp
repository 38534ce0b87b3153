// Decode and encode of the IEEE 754 binary interchange formats and of those built like them (OCP
// FP8, x87 extended), from a row's field widths and bias: a hidden bit (x87: a stored integer
// bit), subnormals below the normal range, infinities and NaNs at the largest exponent (E4M3: one
// NaN of all ones, numbers below it). Zeros keep their sign; an encode rounds to nearest with
// ties to even, or toward zero, with gradual underflow and overflow to infinity (to the largest
// finite magnitude toward zero, when saturating, or where the row saturates; E4M3 to nearest: to
// its NaN); a NaN is written quiet with its payload's first bits.
#include <algorithm>

#include "codec.h"
#include "ieee_fields.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

using Class = ExactValue::Class;

// Into the array's element, field by field: a value built aside and copied would be stored in
// halves and loaded whole, which stalls the processor's store forwarding.
void DecodeOne(const Format& format, const IeeeFields& f, RegisterImage p, ExactValue& v) {
  const Uint128 fraction = p & f.fractionMask;
  const auto field = static_cast<unsigned>(p >> f.exponentShift) & f.maxField;
  const bool top = field == f.maxField;
  const bool special = top && (format.rules.hasInfinity || fraction == f.fractionMask);
  const bool nan = special && (fraction != 0 || !format.rules.hasInfinity);
  // E4M3's one NaN is quiet and has no payload.
  const bool quiet = (fraction & f.quietBit) != 0 || !format.rules.hasInfinity;
  const int payloadBits = format.rules.hasInfinity ? f.fractionBits - 1 : 0;
  v.kind = special ? (nan ? Class::kNaN : Class::kInfinity)
                   : (field == 0 && fraction == 0 ? Class::kZero : Class::kFinite);
  v.negative = (p >> f.signShift & 1) != 0;
  v.quiet = quiet;
  v.cut = false;
  v.exponent = static_cast<int>(std::max(field, 1u)) - format.bias - f.fractionBits;
  v.significand = field == 0 ? fraction : fraction | (f.fractionMask + 1);
  v.payload = payloadBits > 0 ? (fraction & (f.quietBit - 1)) << (128 - payloadBits) : 0;
  v.notes = Flag(nan && !quiet, kNanQuieted);
}

}  // namespace

RegisterImage EncodeIeeeOne(const Format& format, const IeeeFields& f, Direction direction,
                            bool saturate, const ExactValue& v, std::uint32_t& flags) {
  const Uint128 sign = Uint128{v.negative} << f.signShift;
  const Uint128 top = Uint128{f.maxField} << f.exponentShift;
  const Uint128 infinity = top | f.integerBit;
  const bool e4m3 = format.rules.topExponentFinite;
  // E4M3's largest is S.1111.110, below its NaN; otherwise all ones below the top exponent.
  const Uint128 largest = e4m3 ? (top | f.fractionMask) - 1 : top - 1;
  const Uint128 e4m3Nan = top | f.fractionMask;
  const std::uint32_t notes = v.notes & ~std::uint32_t{kNanQuieted};
  const bool nearest = direction == Direction::kNearestEven;
  switch (v.kind) {
    case Class::kZero:
      flags = notes | Flag(v.negative && !format.rules.signedZero, kZeroSignDropped);
      return format.rules.signedZero ? sign : 0;
    case Class::kInfinity:
      if (format.rules.hasInfinity && !saturate) {
        flags = notes;
        return sign | infinity;
      }
      flags = notes | kOverflowed | Flag(saturate, kSaturated);
      return sign | (e4m3 && nearest && !saturate ? e4m3Nan : largest);
    case Class::kNaN: {
      if (!format.rules.hasNan) {
        flags = notes | kNanAsLargest;
        return largest;
      }
      if (!format.rules.hasInfinity) {
        flags = v.notes | Flag(v.payload != 0, kNanPayloadTruncated);
        return sign | e4m3Nan;
      }
      // Quiet, with as much of the payload as the fraction holds below the quiet bit.
      const int payloadBits = f.fractionBits - 1;
      const Uint128 kept = payloadBits > 0 ? v.payload >> (128 - payloadBits) : 0;
      const Uint128 dropped = payloadBits > 0 ? v.payload << payloadBits : v.payload;
      flags = v.notes | Flag(dropped != 0, kNanPayloadTruncated);
      return sign | infinity | f.quietBit | kept;
    }
    case Class::kFinite:
      break;
  }

  // Scale: the exponent of the leading bit, held at the lowest normal one below the range.
  const int leading = v.exponent + BitLength(v.significand) - 1;
  const int lowest = 1 - format.bias;
  const unsigned highestField = e4m3 ? f.maxField : f.maxField - 1;
  const int highest = static_cast<int>(highestField) - format.bias;
  int scale = std::max(leading, lowest);
  // Beyond the largest finite magnitude, before or after rounding.
  const auto overflow = [&] {
    const bool clamp = saturate || !nearest || format.rules.saturates;
    flags = notes | kOverflowed | Flag(saturate && nearest, kSaturated);
    return sign | (clamp ? largest : format.rules.hasInfinity ? infinity : e4m3Nan);
  };
  if (leading > highest) return overflow();
  // Round to the unit of the last fraction bit; a carry to 2^(fractionBits + 1) moves the scale.
  const Rounded rounded =
      ShiftRightRounded(v.significand, scale - f.fractionBits - v.exponent, direction);
  Uint128 kept = rounded.value;
  const bool inexact = rounded.inexact || v.cut;
  if ((kept >> (f.fractionBits + 1)) != 0) {
    kept >>= 1;
    ++scale;
  }
  if (kept == 0) {
    flags = notes | kUnderflowedToZero;
    return format.rules.signedZero ? sign : 0;
  }
  const bool normal = (kept >> f.fractionBits) != 0;
  const auto field = normal ? static_cast<unsigned>(scale + format.bias) : 0u;
  const Uint128 fraction = kept & f.fractionMask;
  if (field > highestField || (e4m3 && field == f.maxField && fraction == f.fractionMask)) {
    return overflow();
  }
  flags = notes | Flag(inexact, kRounded) | Flag(inexact && !normal, kUnderflowedToSubnormal);
  return sign | Uint128{field} << f.exponentShift | (f.integerBit != 0 ? kept : fraction);
}

void DecodeIeee(const Format& format, const RegisterImage* images, ExactValue* values,
                std::size_t count) {
  const IeeeFields fields(format);
  for (std::size_t i = 0; i < count; ++i) DecodeOne(format, fields, images[i], values[i]);
}

void EncodeIeee(const Format& format, Direction direction, bool saturate, const ExactValue* values,
                RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  const IeeeFields fields(format);
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = EncodeIeeeOne(format, fields, direction, saturate, values[i], flags[i]);
  }
}

}  // namespace kelvarin::recode
