// Decode and encode of x87 extended precision: IEEE's rules with the integer bit J stored. Of the
// encodings J makes possible, a pseudo-NaN, a pseudo-infinity (J = 0 at the largest exponent) and
// an unnormal (J = 0 above exponent 0) are invalid and read as the indefinite NaN; a pseudo-
// denormal (exponent 0, J = 1) is read by its value, its exponent taken as 1. The bytes beyond
// the ten (the padding of the 16-byte form) are ignored when read and written as zeros. An encode
// writes as the IEEE codec does, J set on normal numbers, infinities and NaNs.
#pragma once

#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"
#include "ieee_codec.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

// A format of the family, its row and fields held by value so that a loop keeps them in
// registers.
struct X87Codec {
  using Int = Uint128;
  static constexpr int kValueBits = 80;
  Format format;
  IeeeFields f;

  constexpr explicit X87Codec(const Format& row) : format(row), f(row) {}

  [[gnu::always_inline]] void Decode(Uint128 image, ExactValue& v) const {
    const Uint128 p = image & ((Uint128{1} << kValueBits) - 1);
    const Uint128 fraction = p & f.fractionMask;
    const Uint128 significand = p & (f.fractionMask | f.integerBit);
    const auto field = static_cast<unsigned>(p >> f.exponentShift) & f.maxField;
    const bool integer = (p & f.integerBit) != 0;
    const bool top = field == f.maxField;
    const bool invalid = !integer && field != 0;
    const bool nan = top && integer && fraction != 0;
    const bool quiet = (fraction & f.quietBit) != 0;
    const int payloadBits = f.fractionBits - 1;
    v.kind = invalid || nan     ? ValueClass::kNaN
             : top              ? ValueClass::kInfinity
             : significand == 0 ? ValueClass::kZero
                                : ValueClass::kFinite;
    // The indefinite: negative, quiet, payload 0.
    v.negative = invalid || (p >> f.signShift & 1) != 0;
    v.quiet = invalid || quiet;
    v.cut = false;
    v.exponent = static_cast<int>(field == 0 ? 1u : field) - format.bias - f.fractionBits;
    v.significand = significand;
    v.payload = invalid ? 0 : (fraction & (f.quietBit - 1)) << (128 - payloadBits);
    v.notes = Flag(nan && !quiet, kNanQuieted) | Flag(invalid, kInvalidX87Read);
  }

  [[gnu::always_inline]] Uint128 Encode(Direction direction, bool saturate, const ExactValue& v,
                                        std::uint32_t& flags) const {
    return EncodeIeeeOne(format, f, direction, saturate, v, flags);
  }
};

}  // namespace kelvarin::recode
