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
  Format format;
  IeeeFields f;

  constexpr explicit X87Codec(const Format& row) : format(row), f(row) {}

  // Into 64-bit fields, which hold the significand and the payload whole.
  [[gnu::always_inline]] void Decode(Uint128 image, ExactValue64& v) const {
    constexpr std::uint64_t kInteger = std::uint64_t{1} << 63;
    constexpr std::uint64_t kQuiet = kInteger >> 1;
    constexpr int kPayloadBits = 62;
    const auto significand = static_cast<std::uint64_t>(image);
    const auto high = static_cast<unsigned>(image >> 64);
    const std::uint64_t fraction = significand & ~kInteger;
    const unsigned field = high & f.maxField;
    const bool integer = (significand & kInteger) != 0;
    const bool top = field == f.maxField;
    const bool invalid = !integer && field != 0;
    const bool nan = top && integer && fraction != 0;
    const bool quiet = (fraction & kQuiet) != 0;
    v.kind = invalid || nan     ? ValueClass::kNaN
             : top              ? ValueClass::kInfinity
             : significand == 0 ? ValueClass::kZero
                                : ValueClass::kFinite;
    // The indefinite: negative, quiet, payload 0.
    v.negative = invalid || (high >> (f.signShift - 64) & 1) != 0;
    v.quiet = invalid || quiet;
    v.cut = false;
    v.exponent = static_cast<int>(field == 0 ? 1u : field) - format.bias - f.fractionBits;
    v.significand = significand;
    v.payload = invalid ? 0 : (fraction & (kQuiet - 1)) << (64 - kPayloadBits);
    v.notes = Flag(nan && !quiet, kNanQuieted) | Flag(invalid, kInvalidX87Read);
  }

  [[gnu::always_inline]] void Decode(Uint128 image, ExactValue& v) const {
    ExactValue64 narrow;
    Decode(image, narrow);
    v = Widened(narrow);
  }

  template <typename ValueInt>
  [[gnu::always_inline]] Uint128 Encode(Direction direction, bool saturate,
                                        const ExactValueOf<ValueInt>& v,
                                        std::uint32_t& flags) const {
    return EncodeIeeeOne(format, f, direction, saturate, v, flags);
  }
};

}  // namespace kelvarin::recode
