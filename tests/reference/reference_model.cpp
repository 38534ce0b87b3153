// Reference model of the conversions: exact integer arithmetic on the value of each pattern.
#include "reference_model.h"

#include <bit>
#include <cstdlib>

namespace reference {

namespace {

constexpr std::uint64_t kBinary64QuietBit = UINT64_C(1) << 51;
constexpr std::uint64_t kBinary64Infinity = UINT64_C(0x7FF0000000000000);
constexpr std::uint64_t kBinary64LargestFinite = UINT64_C(0x7FEFFFFFFFFFFFFF);
constexpr std::uint32_t kBinary32Infinity = 0x7F800000;
constexpr std::uint32_t kBinary32QuietBit = 0x00400000;
constexpr std::uint64_t kHfpLongLargest = UINT64_C(0x7FFFFFFFFFFFFFFF);
constexpr std::uint32_t kHfpShortLargest = 0x7FFFFFFF;

int BitLength(Uint128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// The binary exponent of the leading 1: the magnitude lies in [2^L, 2^(L+1)).
int LeadingExponent(const Value& v) {
  return v.exponent + BitLength(v.significand) - 1;
}

// floor(x * 2^shift); the callers keep a left shift within 128 bits.
Uint128 ScaleTruncated(Uint128 x, int shift) {
  if (shift >= 0) {
    if (shift >= 128 || BitLength(x) + shift > 128) std::abort();
    return x << shift;
  }
  if (-shift >= 128) return 0;
  return x >> -shift;
}

// x * 2^shift rounded to the nearest integer, ties to the even one.
Uint128 ScaleNearestEven(Uint128 x, int shift) {
  if (shift >= 0) return ScaleTruncated(x, shift);
  const int drop = -shift;
  if (drop > 128) return 0;  // below a quarter of a unit: x < 2^128 <= 2^(drop - 2)
  Uint128 quotient = 0;
  Uint128 remainder = x;
  const Uint128 half = Uint128{1} << (drop - 1);
  if (drop < 128) {
    quotient = x >> drop;
    remainder = x - (quotient << drop);
  }
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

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

// What a value is written as: the all-zero pattern, one of the clamps, or the normalized fields.
enum class HfpOutcome { kZero, kLargestPositive, kLargestSigned, kFields };

HfpOutcome ToHfp(const Value& v, int digits, HfpFields& out) {
  switch (v.kind) {
    case Value::Kind::kZero:
      return HfpOutcome::kZero;
    case Value::Kind::kNaN:
      return HfpOutcome::kLargestPositive;
    case Value::Kind::kInfinity:
      return HfpOutcome::kLargestSigned;
    case Value::Kind::kFinite:
      break;
  }
  const int leading = LeadingExponent(v);
  if (leading >= 252) return HfpOutcome::kLargestSigned;  // 16^63 and more
  if (leading < -260) return HfpOutcome::kZero;           // below 16^-65
  // 16^(q - 1) <= |v| < 16^q, and the fraction is |v| / 16^q cut to `digits` digits.
  const int q = FloorQuarter(leading) + 1;
  const Uint128 fraction = ScaleTruncated(v.significand, v.exponent + 4 * (digits - q));
  const Uint128 limit = Uint128{1} << (4 * digits);
  if (fraction >= limit || fraction < (limit >> 4)) std::abort();  // not normalized: model fault
  out.negative = v.negative;
  out.characteristic = static_cast<std::uint64_t>(q + 64);
  out.fraction = static_cast<std::uint64_t>(fraction);
  if (out.characteristic > 127) std::abort();
  return HfpOutcome::kFields;
}

}  // namespace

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
  HfpFields f{};
  switch (ToHfp(v, 14, f)) {
    case HfpOutcome::kZero:
      return 0;
    case HfpOutcome::kLargestPositive:
      return kHfpLongLargest;
    case HfpOutcome::kLargestSigned:
      return (v.negative ? UINT64_C(1) << 63 : 0) | kHfpLongLargest;
    case HfpOutcome::kFields:
      break;
  }
  return (f.negative ? UINT64_C(1) << 63 : 0) | (f.characteristic << 56) | f.fraction;
}

std::uint32_t ToHfpShort(const Value& v) {
  HfpFields f{};
  switch (ToHfp(v, 6, f)) {
    case HfpOutcome::kZero:
      return 0;
    case HfpOutcome::kLargestPositive:
      return kHfpShortLargest;
    case HfpOutcome::kLargestSigned:
      return (v.negative ? UINT32_C(1) << 31 : 0) | kHfpShortLargest;
    case HfpOutcome::kFields:
      break;
  }
  return (f.negative ? UINT32_C(1) << 31 : 0) | static_cast<std::uint32_t>(f.characteristic << 24) |
         static_cast<std::uint32_t>(f.fraction);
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
