// Decode and encode of x87 extended precision: IEEE's rules with the integer bit J stored. Of the
// encodings J makes possible, a pseudo-NaN, a pseudo-infinity (J = 0 at the largest exponent) and
// an unnormal (J = 0 above exponent 0) are invalid and read as the indefinite NaN; a pseudo-
// denormal (exponent 0, J = 1) is read by its value, its exponent taken as 1. The bytes beyond
// the ten (the padding of the 16-byte form) are ignored when read and written as zeros. An encode
// writes as the IEEE codec does, J set on normal numbers, infinities and NaNs.
#include "codec.h"
#include "ieee_fields.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

using Class = ExactValue::Class;

constexpr int kValueBits = 80;

void DecodeOne(const Format& format, const IeeeFields& f, RegisterImage p, ExactValue& v) {
  const Uint128 fraction = p & f.fractionMask;
  const Uint128 significand = p & (f.fractionMask | f.integerBit);
  const auto field = static_cast<unsigned>(p >> f.exponentShift) & f.maxField;
  const bool integer = (p & f.integerBit) != 0;
  const bool top = field == f.maxField;
  const bool invalid = !integer && field != 0;
  const bool nan = top && integer && fraction != 0;
  const bool quiet = (fraction & f.quietBit) != 0;
  const int payloadBits = f.fractionBits - 1;
  v.kind = invalid || nan     ? Class::kNaN
           : top              ? Class::kInfinity
           : significand == 0 ? Class::kZero
                              : Class::kFinite;
  // The indefinite: negative, quiet, payload 0.
  v.negative = invalid || (p >> f.signShift & 1) != 0;
  v.quiet = invalid || quiet;
  v.cut = false;
  v.exponent = static_cast<int>(field == 0 ? 1u : field) - format.bias - f.fractionBits;
  v.significand = significand;
  v.payload = invalid ? 0 : (fraction & (f.quietBit - 1)) << (128 - payloadBits);
  v.notes = Flag(nan && !quiet, kNanQuieted) | Flag(invalid, kInvalidX87Read);
}

}  // namespace

void DecodeX87(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  const IeeeFields fields(format);
  const Uint128 valueMask = (Uint128{1} << kValueBits) - 1;
  for (std::size_t i = 0; i < count; ++i)
    DecodeOne(format, fields, images[i] & valueMask, values[i]);
}

void EncodeX87(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  const IeeeFields fields(format);
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = EncodeIeeeOne(format, fields, direction, saturate, values[i], flags[i]);
  }
}

}  // namespace kelvarin::recode
