// Exact integer arithmetic of the reference model: bit lengths and scalings by powers of 2,
// truncated or rounded to nearest with ties to even.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "reference_model.h"

namespace kelvarin {

namespace reference {

inline int BitLength(Uint128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// floor(x * 2^shift); the callers keep a left shift within 128 bits.
inline Uint128 ScaleTruncated(Uint128 x, int shift) {
  if (shift >= 0) {
    if (shift >= 128 || BitLength(x) + shift > 128) std::abort();
    return x << shift;
  }
  if (-shift >= 128) return 0;
  return x >> -shift;
}

// x * 2^shift rounded to the nearest integer, ties to the even one.
inline Uint128 ScaleNearestEven(Uint128 x, int shift) {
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

// The binary exponent of the leading 1 of a significand x 2^exponent: the magnitude lies in
// [2^L, 2^(L+1)).
inline int LeadingExponentOf(Uint128 significand, int exponent) {
  return exponent + BitLength(significand) - 1;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|, both finite numbers (a significand and an
// exponent each).
template <class Number>
int CompareMagnitudes(const Number& a, const Number& b) {
  const int leadingA = LeadingExponentOf(a.significand, a.exponent);
  const int leadingB = LeadingExponentOf(b.significand, b.exponent);
  if (leadingA != leadingB) return leadingA < leadingB ? -1 : 1;
  // The same leading exponent: the significands align within 128 bits.
  const int low = std::min(a.exponent, b.exponent);
  const Uint128 alignedA = a.significand << (a.exponent - low);
  const Uint128 alignedB = b.significand << (b.exponent - low);
  return alignedA < alignedB ? -1 : alignedA > alignedB ? 1 : 0;
}

}  // namespace reference

}  // namespace kelvarin
