// Decode and encode of the IEEE 754 binary interchange formats and of those built like them (OCP
// FP8, x87 extended), from a row's field widths and bias: a hidden bit (x87: a stored integer
// bit), subnormals below the normal range, infinities and NaNs at the largest exponent (E4M3: one
// NaN of all ones, numbers below it). Zeros keep their sign; an encode rounds to nearest with
// ties to even, or toward zero, with gradual underflow and overflow to infinity (to the largest
// finite magnitude toward zero, when saturating, or where the row saturates; E4M3 to nearest: to
// its NaN); a NaN is written quiet with its payload's first bits.
#pragma once

#include <algorithm>
#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

template <typename Int>
struct IeeeFieldsOf {
  int fractionBits;   // stored, below x87's integer bit
  int exponentShift;  // above the fraction and the integer bit
  int signShift;
  unsigned maxField;  // of infinities and NaNs
  Int fractionMask;
  Int quietBit;
  Int integerBit;  // x87's stored integer bit, 0 where it is hidden

  constexpr explicit IeeeFieldsOf(const Format& format)
      : fractionBits(format.fractionBits),
        exponentShift(format.fractionBits + (format.family == FormatFamily::kX87 ? 1 : 0)),
        signShift(exponentShift + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Int{1} << format.fractionBits) - 1),
        quietBit(Int{1} << (format.fractionBits - 1)),
        integerBit(format.family == FormatFamily::kX87 ? Int{1} << format.fractionBits : 0) {}
};

using IeeeFields = IeeeFieldsOf<Uint128>;

// One value written: the pattern, and the Outcome bits in `flags`.
// The value's integers may be narrower than the pattern's.
template <typename Int, typename ValueInt>
[[gnu::always_inline]] inline Int EncodeIeeeOne(const Format& format, const IeeeFieldsOf<Int>& f,
                                                Direction direction, bool saturate,
                                                const ExactValueOf<ValueInt>& v,
                                                std::uint32_t& flags) {
  using Class = ValueClass;
  const Int sign = Int{v.negative} << f.signShift;
  const Int top = Int{f.maxField} << f.exponentShift;
  const Int infinity = top | f.integerBit;
  const bool e4m3 = format.rules.topExponentFinite;
  // E4M3's largest is S.1111.110, below its NaN; otherwise all ones below the top exponent.
  const Int largest = e4m3 ? (top | f.fractionMask) - 1 : top - 1;
  const Int e4m3Nan = top | f.fractionMask;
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
      const auto kept = PayloadKept<Int>(v.payload, payloadBits);
      flags = v.notes | Flag(kept.inexact, kNanPayloadTruncated);
      return sign | infinity | f.quietBit | kept.value;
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
  const auto rounded =
      ShiftRightRoundedTo<Int>(v.significand, scale - f.fractionBits - v.exponent, direction);
  Int kept = rounded.value;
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
  const Int fraction = kept & f.fractionMask;
  if (field > highestField || (e4m3 && field == f.maxField && fraction == f.fractionMask)) {
    return overflow();
  }
  flags = notes | Flag(inexact, kRounded) | Flag(inexact && !normal, kUnderflowedToSubnormal);
  return sign | Int{field} << f.exponentShift | (f.integerBit != 0 ? kept : fraction);
}

// A format of the family, its row and fields held by value so that a loop keeps them in
// registers; Int is std::uint64_t for formats of up to 8 bytes, else Uint128.
template <typename IntType>
struct IeeeCodec {
  using Int = IntType;
  Format format;
  IeeeFieldsOf<Int> f;

  constexpr explicit IeeeCodec(const Format& row) : format(row), f(row) {}

  // Into the array's element, field by field: a value built aside and copied would be stored in
  // halves and loaded whole, which stalls the processor's store forwarding.
  [[gnu::always_inline]] void Decode(Int p, ExactValueOf<Int>& v) const {
    const Int fraction = p & f.fractionMask;
    const auto field = static_cast<unsigned>(p >> f.exponentShift) & f.maxField;
    const bool top = field == f.maxField;
    const bool special = top && (format.rules.hasInfinity || fraction == f.fractionMask);
    const bool nan = special && (fraction != 0 || !format.rules.hasInfinity);
    // E4M3's one NaN is quiet and has no payload.
    const bool quiet = (fraction & f.quietBit) != 0 || !format.rules.hasInfinity;
    const int payloadBits = format.rules.hasInfinity ? f.fractionBits - 1 : 0;
    v.kind = special ? (nan ? ValueClass::kNaN : ValueClass::kInfinity)
                     : (field == 0 && fraction == 0 ? ValueClass::kZero : ValueClass::kFinite);
    v.negative = (p >> f.signShift & 1) != 0;
    v.quiet = quiet;
    v.cut = false;
    v.exponent = static_cast<int>(std::max(field, 1u)) - format.bias - f.fractionBits;
    v.significand = field == 0 ? fraction : fraction | (f.fractionMask + 1);
    v.payload =
        payloadBits > 0 ? (fraction & (f.quietBit - 1)) << (kIntBits<Int> - payloadBits) : 0;
    v.notes = Flag(nan && !quiet, kNanQuieted);
  }

  template <typename ValueInt>
  [[gnu::always_inline]] Int Encode(Direction direction, bool saturate,
                                    const ExactValueOf<ValueInt>& v, std::uint32_t& flags) const {
    return EncodeIeeeOne(format, f, direction, saturate, v, flags);
  }
};

}  // namespace kelvarin::recode
