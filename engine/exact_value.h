// The exact value that every format decodes to and encodes from, and the rounding of its
// significand that every family's encode shares, in 128-bit integers or, for formats of up to 8
// bytes, 64-bit ones.
#pragma once

#include <bit>
#include <cstdint>

namespace kelvarin::recode {

__extension__ typedef unsigned __int128 Uint128;  // a GCC and Clang extension

// An element's bits as a number, its first byte the least significant: what the byte layouts of
// the registry map memory to.
using RegisterImage = Uint128;

// A number as a pattern stands for it, as Kelvarin reads it: a finite value is
// (-1)^negative x significand x 2^exponent, the significand not 0. A NaN's payload, the fraction
// bits below the quiet bit, is left-aligned (its first bit is the top bit of Int), so that a
// narrower format keeps it from the top.
enum class ValueClass : std::uint8_t { kZero, kFinite, kInfinity, kNaN };

template <typename Int>
struct ExactValueOf {
  using Class = ValueClass;
  Class kind = Class::kZero;
  bool negative = false;
  bool quiet = false;  // of a NaN
  // Bits of the source's value were cut before this value was made from it (the working value's
  // truncation to binary64): the result is inexact whatever the encode does.
  bool cut = false;
  int exponent = 0;
  Int significand = 0;
  Int payload = 0;
  // What the read noted, as Outcome bits: kUnnormalized, kCharacteristicZeroRead,
  // kZeroSignDropped (a System/360 zero with the sign bit, read as +0), and kNanQuieted for a
  // signalling NaN, which an encode keeps only when it writes a NaN.
  std::uint32_t notes = 0;
};

using ExactValue = ExactValueOf<Uint128>;

// What a value is, besides its integers, carried into a value of other integers.
template <typename To, typename From>
[[gnu::always_inline]] inline ExactValueOf<To> WithClassOf(const ExactValueOf<From>& v) {
  ExactValueOf<To> w;
  w.kind = v.kind;
  w.negative = v.negative;
  w.quiet = v.quiet;
  w.cut = v.cut;
  w.notes = v.notes;
  return w;
}
// Every format of up to 8 bytes: a significand of at most 56 bits, a payload of at most 51.
using ExactValue64 = ExactValueOf<std::uint64_t>;

// Bits of an integer of the exact value's width.
template <typename Int>
inline constexpr int kIntBits = 8 * sizeof(Int);

enum class Direction : std::uint8_t { kNearestEven, kTowardZero };

// Bits of a significand, from its leading 1: 0 for 0.
inline int BitLength(std::uint64_t x) {
  return 64 - std::countl_zero(x);
}
inline int BitLength(Uint128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  const auto low = static_cast<std::uint64_t>(x);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

// A significand rounded to a whole number of units, and whether bits were dropped: returned
// together in registers, since a flag written through a reference goes to memory a byte wide and
// comes back a word wide, which stalls store forwarding.
template <typename Int>
struct RoundedOf {
  Int value;
  bool inexact;
};
using Rounded = RoundedOf<Uint128>;

// x / 2^shift as a whole number in the direction given (a negative shift multiplies, exactly
// when the result fits).
template <typename Int>
[[gnu::always_inline]] inline RoundedOf<Int> ShiftRightRounded(Int x, int shift,
                                                               Direction direction) {
  constexpr int kBits = kIntBits<Int>;
  if (shift <= 0) return {static_cast<Int>(x << -shift), false};
  if (shift >= kBits) [[unlikely]] {
    // Every bit is below the unit: only more than half of it rounds up, to 1.
    const bool up =
        direction == Direction::kNearestEven && shift == kBits && x > (Int{1} << (kBits - 1));
    return {Int{up}, x != 0};
  }
  const Int kept = x >> shift;
  // The bits below the unit at the top, where half of it is the top bit: a tie rounds up when
  // the kept bits are odd, and whatever is above half always does.
  const Int rest = static_cast<Int>(x << (kBits - shift));
  if (direction == Direction::kTowardZero) return {kept, rest != 0};
  const Int odd = kept & 1;
  const Int half = Int{1} << (kBits - 1);
  return {static_cast<Int>(kept + (rest > half - odd)), rest != 0};
}

// The same into an integer Out as wide as x's or wider: a wide target's encode rounds a 64-bit
// significand in 64 bits and widens it only where it is shifted left, which is exact.
template <typename Out, typename Int>
[[gnu::always_inline]] inline RoundedOf<Out> ShiftRightRoundedTo(Int x, int shift,
                                                                 Direction direction) {
  static_assert(sizeof(Out) >= sizeof(Int));
  if constexpr (sizeof(Out) == sizeof(Int)) {
    return ShiftRightRounded(x, shift, direction);
  } else {
    if (shift <= 0) return {static_cast<Out>(Out{x} << -shift), false};
    const auto rounded = ShiftRightRounded(x, shift, direction);
    return {Out{rounded.value}, rounded.inexact};
  }
}

// The first `bits` bits of a left-aligned payload, right-aligned in Out, and whether any bit
// below them is set.
template <typename Out, typename Int>
[[gnu::always_inline]] inline RoundedOf<Out> PayloadKept(Int payload, int bits) {
  if (bits <= 0) return {0, payload != 0};
  if (bits >= kIntBits<Int>) {
    return {static_cast<Out>(Out{payload} << (bits - kIntBits<Int>)), false};
  }
  return {static_cast<Out>(payload >> (kIntBits<Int> - bits)),
          static_cast<Int>(payload << bits) != 0};
}

// A value of 64-bit fields in 128-bit ones: the significand as it is, the payload from the top.
inline ExactValue Widened(const ExactValue64& v) {
  ExactValue w = WithClassOf<Uint128>(v);
  w.exponent = v.exponent;
  w.significand = v.significand;
  w.payload = Uint128{v.payload} << 64;
  return w;
}

}  // namespace kelvarin::recode
