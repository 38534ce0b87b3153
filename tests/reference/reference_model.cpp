// Reference model of the conversions: exact integer arithmetic on the value of each pattern.
#include "reference_model.h"

#include "reference_arithmetic.h"

#include <bit>
#include <cstdlib>

namespace kelvarin {

namespace reference {

namespace {

constexpr std::uint64_t kBinary64QuietBit = UINT64_C(1) << 51;
constexpr std::uint64_t kBinary64Infinity = UINT64_C(0x7FF0000000000000);
constexpr std::uint64_t kBinary64LargestFinite = UINT64_C(0x7FEFFFFFFFFFFFFF);
constexpr std::uint32_t kBinary32Infinity = 0x7F800000;
constexpr std::uint32_t kBinary32QuietBit = 0x00400000;

// floor(n / 4) for negative n too.
int FloorQuarter(int n) {
  return n >= 0 ? n / 4 : -((3 - n) / 4);
}

Value Finite(bool negative, Uint128 significand, int exponent) {
  Value v;
  v.kind = Value::Kind::kFinite;
  v.negative = negative;
  v.significand = significand;
  v.exponent = exponent;
  return v;
}

Value Special(Value::Kind kind, bool negative, std::uint64_t nanFraction = 0) {
  Value v;
  v.kind = kind;
  v.negative = negative;
  v.nanFraction = nanFraction;
  return v;
}

// The normalized hexadecimal form of a value within the format's range.
struct HfpFields {
  bool negative;
  std::uint64_t characteristic;
  std::uint64_t fraction;
};

// What a value is written as: the all-zero pattern (of a zero, or of a magnitude below the
// range), one of the clamps (of a NaN, an infinity, or a magnitude of 2^252 or more), or the
// normalized fields.
enum class HfpOutcome { kZero, kUnderflow, kNaN, kInfinity, kOverflow, kFields };

// Truncated, or rounded to nearest with ties to even, to `digits` hexadecimal digits. The range
// is that of the exact magnitude below, of the rounded one above: a carry out of the fraction
// moves to the next characteristic, and may pass the largest.
HfpOutcome ToHfp(const Value& v, int digits, bool nearest, HfpFields& out) {
  switch (v.kind) {
    case Value::Kind::kZero:
      return HfpOutcome::kZero;
    case Value::Kind::kNaN:
      return HfpOutcome::kNaN;
    case Value::Kind::kInfinity:
      return HfpOutcome::kInfinity;
    case Value::Kind::kFinite:
      break;
  }
  const int leading = LeadingExponent(v);
  if (leading < -260) return HfpOutcome::kUnderflow;  // below 16^-65
  // 16^(q - 1) <= |v| < 16^q, and the fraction is |v| / 16^q cut to `digits` digits.
  int q = FloorQuarter(leading) + 1;
  const int shift = v.exponent + 4 * (digits - q);
  Uint128 fraction =
      nearest ? ScaleNearestEven(v.significand, shift) : ScaleTruncated(v.significand, shift);
  const Uint128 limit = Uint128{1} << (4 * digits);
  if (fraction == limit && nearest) {  // 0.FFF... rounded up to 1: 16^q x 1/16
    fraction = limit >> 4;
    ++q;
  }
  if (q + 64 > 127) return HfpOutcome::kOverflow;                  // 16^63 and more
  if (fraction >= limit || fraction < (limit >> 4)) std::abort();  // not normalized: model fault
  out.negative = v.negative;
  out.characteristic = static_cast<std::uint64_t>(q + 64);
  out.fraction = static_cast<std::uint64_t>(fraction);
  return HfpOutcome::kFields;
}

// The pattern of an outcome, of `digits` digits.
std::uint64_t HfpPattern(const Value& v, HfpOutcome outcome, const HfpFields& f, int digits) {
  const int fractionBits = 4 * digits;
  const std::uint64_t signBit = UINT64_C(1) << (fractionBits + 7);
  const std::uint64_t largest = signBit - 1;
  switch (outcome) {
    case HfpOutcome::kZero:
    case HfpOutcome::kUnderflow:
      return 0;
    case HfpOutcome::kNaN:
      return largest;
    case HfpOutcome::kInfinity:
    case HfpOutcome::kOverflow:
      return (v.negative ? signBit : 0) | largest;
    case HfpOutcome::kFields:
      break;
  }
  return (f.negative ? signBit : 0) | (f.characteristic << fractionBits) | f.fraction;
}

std::uint64_t ToHfpDigits(const Value& v, int digits, bool nearest) {
  HfpFields f{};
  const HfpOutcome outcome = ToHfp(v, digits, nearest, f);
  return HfpPattern(v, outcome, f, digits);
}

}  // namespace

int LeadingExponent(const Value& v) {
  return v.exponent + BitLength(v.significand) - 1;
}

Value FromBinary64(std::uint64_t pattern) {
  const bool negative = (pattern >> 63) != 0;
  const auto exponentField = static_cast<int>((pattern >> 52) & 0x7FF);
  const std::uint64_t fraction = pattern & ((UINT64_C(1) << 52) - 1);
  if (exponentField == 0x7FF) {
    return fraction == 0 ? Special(Value::Kind::kInfinity, negative)
                         : Special(Value::Kind::kNaN, negative, fraction);
  }
  if (exponentField == 0) {
    return fraction == 0 ? Special(Value::Kind::kZero, negative)
                         : Finite(negative, fraction, -1074);
  }
  return Finite(negative, fraction | (UINT64_C(1) << 52), exponentField - 1075);
}

Value FromBinary32(std::uint32_t pattern) {
  const bool negative = (pattern >> 31) != 0;
  const auto exponentField = static_cast<int>((pattern >> 23) & 0xFF);
  const std::uint32_t fraction = pattern & 0x7FFFFF;
  if (exponentField == 0xFF) {
    if (fraction == 0) return Special(Value::Kind::kInfinity, negative);
    return Special(Value::Kind::kNaN, negative,
                   (static_cast<std::uint64_t>(fraction) << 29) | kBinary64QuietBit);
  }
  if (exponentField == 0) {
    return fraction == 0 ? Special(Value::Kind::kZero, negative) : Finite(negative, fraction, -149);
  }
  return Finite(negative, fraction | (UINT32_C(1) << 23), exponentField - 150);
}

Value FromHfpLong(std::uint64_t pattern) {
  const auto characteristic = static_cast<int>((pattern >> 56) & 0x7F);
  const std::uint64_t fraction = pattern & ((UINT64_C(1) << 56) - 1);
  if (characteristic == 0 || fraction == 0) return Value{};
  return Finite((pattern >> 63) != 0, fraction, 4 * (characteristic - 64) - 56);
}

Value FromHfpShort(std::uint32_t pattern) {
  const auto characteristic = static_cast<int>((pattern >> 24) & 0x7F);
  const std::uint32_t fraction = pattern & 0xFFFFFF;
  if (characteristic == 0 || fraction == 0) return Value{};
  return Finite((pattern >> 31) != 0, fraction, 4 * (characteristic - 64) - 24);
}

std::uint64_t ToBinary64(const Value& v) {
  const std::uint64_t sign = v.negative ? UINT64_C(1) << 63 : 0;
  switch (v.kind) {
    case Value::Kind::kZero:
      return sign;
    case Value::Kind::kInfinity:
      return sign | kBinary64Infinity;
    case Value::Kind::kNaN:
      return sign | kBinary64Infinity | kBinary64QuietBit | v.nanFraction;
    case Value::Kind::kFinite:
      break;
  }
  const int leading = LeadingExponent(v);
  if (leading > 1023) return sign | kBinary64LargestFinite;  // truncation never reaches infinity
  if (leading >= -1022) {
    const Uint128 q = ScaleTruncated(v.significand, v.exponent - (leading - 52));
    const auto exponentField = static_cast<std::uint64_t>(leading + 1023);
    return sign | (exponentField << 52) | (static_cast<std::uint64_t>(q) - (UINT64_C(1) << 52));
  }
  // Subnormal or zero: whole units of 2^-1074.
  return sign | static_cast<std::uint64_t>(ScaleTruncated(v.significand, v.exponent + 1074));
}

std::uint64_t ToBinary64Nearest(const Value& v) {
  const std::uint64_t sign = v.negative ? UINT64_C(1) << 63 : 0;
  if (v.kind != Value::Kind::kFinite) return ToBinary64(v);
  int leading = LeadingExponent(v);
  if (leading > 1023) return sign | kBinary64Infinity;
  if (leading >= -1022) {
    Uint128 q = ScaleNearestEven(v.significand, v.exponent - (leading - 52));
    if (q == (Uint128{1} << 53)) {  // rounded up to the next power of two
      q >>= 1;
      ++leading;
    }
    if (leading > 1023) return sign | kBinary64Infinity;
    const auto exponentField = static_cast<std::uint64_t>(leading + 1023);
    return sign | (exponentField << 52) | (static_cast<std::uint64_t>(q) - (UINT64_C(1) << 52));
  }
  // Whole units of 2^-1074; a result of 2^52 units is the smallest normal, encoded alike.
  return sign | static_cast<std::uint64_t>(ScaleNearestEven(v.significand, v.exponent + 1074));
}

std::uint32_t ToBinary32(const Value& v) {
  const std::uint32_t sign = v.negative ? UINT32_C(1) << 31 : 0;
  switch (v.kind) {
    case Value::Kind::kZero:
      return sign;
    case Value::Kind::kInfinity:
      return sign | kBinary32Infinity;
    case Value::Kind::kNaN:
      return sign | kBinary32Infinity | kBinary32QuietBit |
             static_cast<std::uint32_t>(v.nanFraction >> 29);
    case Value::Kind::kFinite:
      break;
  }
  int leading = LeadingExponent(v);
  if (leading > 127) return sign | kBinary32Infinity;
  if (leading >= -126) {
    Uint128 q = ScaleNearestEven(v.significand, v.exponent - (leading - 23));
    if (q == (Uint128{1} << 24)) {  // rounded up to the next power of two
      q >>= 1;
      ++leading;
    }
    if (leading > 127) return sign | kBinary32Infinity;
    return sign | (static_cast<std::uint32_t>(leading + 127) << 23) |
           (static_cast<std::uint32_t>(q) - (UINT32_C(1) << 23));
  }
  // Whole units of 2^-149; a result of 2^23 units is the smallest normal, encoded alike.
  return sign | static_cast<std::uint32_t>(ScaleNearestEven(v.significand, v.exponent + 149));
}

std::uint64_t ToHfpLong(const Value& v) {
  return ToHfpDigits(v, 14, false);
}

std::uint32_t ToHfpShort(const Value& v) {
  return static_cast<std::uint32_t>(ToHfpDigits(v, 6, false));
}

std::uint64_t ToHfpLongNearest(const Value& v) {
  return ToHfpDigits(v, 14, true);
}

std::uint32_t ToHfpShortNearest(const Value& v) {
  return static_cast<std::uint32_t>(ToHfpDigits(v, 6, true));
}

Reads ReadsOf(const Value& loaded) {
  Reads r{};
  r.binary64 = ToBinary64(loaded);
  r.binary32 = ToBinary32(FromBinary64(r.binary64));
  r.hfpLong = ToHfpLong(loaded);
  r.hfpShort = ToHfpShort(loaded);
  return r;
}

}  // namespace reference

}  // namespace kelvarin
