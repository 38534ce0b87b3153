// Reference model of the conversions, worked out from the exact value of each pattern.
#pragma once

#include <cstdint>

namespace kelvarin {

namespace reference {

__extension__ typedef unsigned __int128 Uint128;  // a GCC and Clang extension

// A number as the formats denote it. A finite number is (-1)^negative x significand x
// 2^exponent with a significand that is not 0; a NaN carries the 52 fraction bits that a
// binary64 pattern of it would hold, before any quieting.
struct Value {
  enum class Kind { kZero, kFinite, kInfinity, kNaN };
  Kind kind = Kind::kZero;
  bool negative = false;
  Uint128 significand = 0;
  int exponent = 0;
  std::uint64_t nanFraction = 0;
};

// The binary exponent of the leading 1 of a finite value: the magnitude lies in [2^L, 2^(L+1)).
int LeadingExponent(const Value& value);

Value FromBinary64(std::uint64_t pattern);
// The exact binary64 widening: a NaN's fraction goes to the top and comes out quiet.
Value FromBinary32(std::uint32_t pattern);
// Characteristic 0 or fraction 0: positive zero.
Value FromHfpLong(std::uint64_t pattern);
Value FromHfpShort(std::uint32_t pattern);

// Truncation toward zero; a NaN comes out quiet with its payload.
std::uint64_t ToBinary64(const Value& value);
// Round to nearest, ties to even, with overflow to infinity and gradual underflow.
std::uint32_t ToBinary32(const Value& value);
// Normalized, truncated to 14 or 6 hexadecimal digits; magnitudes of 2^252 or more and
// infinities give the largest magnitude of their sign, NaNs the positive largest magnitude,
// magnitudes below 2^-260 and zeros of either sign the all-zero pattern.
std::uint64_t ToHfpLong(const Value& value);
std::uint32_t ToHfpShort(const Value& value);

// Rounded once to nearest, ties to even: binary64 with overflow to infinity and gradual
// underflow, a NaN as ToBinary64 writes it (ToBinary32 already rounds so); System/360 to 14 or 6
// hexadecimal digits of the normalized form, a carry moving to the next characteristic, and the
// rules above for the range: the exact magnitude below 2^-260 gives zero, the rounded one of 2^252
// or more the largest magnitude of its sign.
std::uint64_t ToBinary64Nearest(const Value& value);
std::uint64_t ToHfpLongNearest(const Value& value);
std::uint32_t ToHfpShortNearest(const Value& value);

// The four reads of one loaded value, as the working value must give them.
struct Reads {
  std::uint64_t binary64;
  std::uint32_t binary32;
  std::uint64_t hfpLong;
  std::uint32_t hfpShort;
};

// The binary32 read rounds the binary64 read, not the loaded value.
Reads ReadsOf(const Value& loaded);

}  // namespace reference

}  // namespace kelvarin
