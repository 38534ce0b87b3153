// What a conversion did to an element: the kinds of outcome, each with its flag, its count, its
// JSON key, its words and its meaning, in one table that the engine's tally, the summaries, the
// help and the explanations all read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvarin {

// One bit for each kind, and one for any loss (the complement of `exact`), in groups of four
// bits that sit a byte apart: the tally adds the four kinds of a group with one addition, one
// byte to a kind. An encode sets kLost itself for a loss that no kind names (a NaN written as the
// reserved operand, which is negative).
enum Outcome : std::uint32_t {
  kRounded = 1u << 0,
  kOverflowed = 1u << 8,
  kUnderflowedToZero = 1u << 16,
  kUnderflowedToSubnormal = 1u << 24,
  kCharacteristicZeroWritten = 1u << 1,
  kNanAsLargest = 1u << 9,
  kNanQuieted = 1u << 17,
  kNanPayloadTruncated = 1u << 25,
  kZeroSignDropped = 1u << 2,
  kCharacteristicZeroRead = 1u << 10,
  kUnnormalized = 1u << 18,
  kLost = 1u << 26,
  kInvalidX87Read = 1u << 3,
  kDirtyZeroRead = 1u << 11,
  kReservedOperandRead = 1u << 19,
  kNanAsReserved = 1u << 27,
  kSaturated = 1u << 4,
};

// What happened to the elements. An element counts under every kind that applies to it (an
// unnormalized input that was also rounded counts under both); `exact` counts the elements whose
// result stands for the same value as the source (the same number with its sign, the same
// infinity, a NaN with its whole payload and quietness).
//
// Values are those the patterns stand for by their formats: a System/360 pattern with
// characteristic 0 stands for a number that is not 0 unless its fraction is 0, although Kelvarin
// reads it as zero. `exact` is the complement of the kinds that lose something (kOutcomeKinds'
// `loses`); underflowedToSubnormal is a part of rounded, and characteristicZeroWritten and
// unnormalized only describe a pattern. With the same format on both sides only the bytes move:
// every element counts as exact and under no other kind. The meaning of each kind is its row.
struct RecodeCounts {
  std::uint64_t elements = 0;
  std::uint64_t exact = 0;
  std::uint64_t rounded = 0;
  std::uint64_t overflowed = 0;
  std::uint64_t underflowedToZero = 0;
  std::uint64_t underflowedToSubnormal = 0;
  std::uint64_t characteristicZeroWritten = 0;
  std::uint64_t nanAsLargest = 0;
  std::uint64_t nanQuieted = 0;
  std::uint64_t nanPayloadTruncated = 0;
  std::uint64_t zeroSignDropped = 0;
  std::uint64_t characteristicZeroRead = 0;
  std::uint64_t unnormalized = 0;
  std::uint64_t invalidX87Read = 0;
  std::uint64_t dirtyZeroRead = 0;
  std::uint64_t reservedOperandRead = 0;
  std::uint64_t nanAsReserved = 0;
  std::uint64_t saturated = 0;

  RecodeCounts& operator+=(const RecodeCounts& other);
};

// The wordings of what a conversion step did, for people and for the explanations' JSON. A kind
// may have more than one: a rounding is a truncation or a rounding to nearest, an overflow goes
// to infinity or to the largest System/360 magnitude.
enum class Loss {
  kExact,
  kTruncated,
  kRoundedToNearestEven,
  kTruncatedThenRounded,
  kOverflowedToInfinity,
  kUnderflowedToZero,
  kUnderflowedToSubnormal,
  kClampedToLargest,
  kFlushedToZero,
  kZeroSignDropped,
  kNanQuieted,
  kSignallingNanQuieted,
  kNanPayloadTruncated,
  kNanAsLargest,
  kCharacteristicZeroWritten,
  kCharacteristicZeroRead,
  kUnnormalized,
  kInvalidX87Read,
  kDirtyZeroRead,
  kReservedOperandRead,
  kNanAsReserved,
  kSaturated,
};

struct LossWording {
  Loss loss;
  const char* name;  // for people: "rounded to nearest even"
  const char* key;   // for the explanations' JSON: "rounded_to_nearest_even"
};

// In the order of the enumeration, so a loss indexes its own row.
inline constexpr std::array<LossWording, 22> kLossWordings{{
    {Loss::kExact, "exact", "exact"},
    {Loss::kTruncated, "truncated", "truncated"},
    {Loss::kRoundedToNearestEven, "rounded to nearest even", "rounded_to_nearest_even"},
    {Loss::kTruncatedThenRounded, "truncated, then rounded to nearest even",
     "truncated_then_rounded"},
    {Loss::kOverflowedToInfinity, "overflowed to infinity", "overflowed_to_infinity"},
    {Loss::kUnderflowedToZero, "underflowed to zero", "underflowed_to_zero"},
    {Loss::kUnderflowedToSubnormal, "underflowed to a subnormal", "underflowed_to_subnormal"},
    {Loss::kClampedToLargest, "clamped to the largest magnitude", "clamped_to_largest"},
    {Loss::kFlushedToZero, "flushed to zero", "flushed_to_zero"},
    {Loss::kZeroSignDropped, "sign of zero dropped", "zero_sign_dropped"},
    {Loss::kNanQuieted, "NaN quieted", "nan_quieted"},
    {Loss::kSignallingNanQuieted, "signalling NaN quieted", "signalling_nan_quieted"},
    {Loss::kNanPayloadTruncated, "NaN payload truncated", "nan_payload_truncated"},
    {Loss::kNanAsLargest, "NaN written as the largest magnitude", "nan_as_largest"},
    {Loss::kCharacteristicZeroWritten, "written with characteristic 0",
     "characteristic_zero_written"},
    {Loss::kCharacteristicZeroRead, "characteristic-0 pattern read as zero",
     "characteristic_zero_read"},
    {Loss::kUnnormalized, "unnormalized input", "unnormalized"},
    {Loss::kInvalidX87Read, "invalid x87 encoding read as NaN", "invalid_x87_read"},
    {Loss::kDirtyZeroRead, "dirty zero read as zero", "dirty_zero_read"},
    {Loss::kReservedOperandRead, "reserved operand read as NaN", "reserved_operand_read"},
    {Loss::kNanAsReserved, "NaN written as the reserved operand", "nan_as_reserved"},
    {Loss::kSaturated, "saturated", "saturated"},
}};

constexpr const LossWording& WordingOf(Loss loss) {
  return kLossWordings[static_cast<std::size_t>(loss)];
}
constexpr const char* LossName(Loss loss) {
  return WordingOf(loss).name;
}
constexpr const char* LossKey(Loss loss) {
  return WordingOf(loss).key;
}

// How a kind's summary line words it: its own wording, or one chosen by the target and the
// rounding.
enum class Wording : std::uint8_t { kOwn, kByRounding, kByTarget };

struct OutcomeKind {
  std::uint32_t bit;  // an Outcome; kLost for `exact`, which counts the elements without it
  std::uint64_t RecodeCounts::*count;
  const char* key;  // in the summary's JSON
  Wording wording;
  Loss words;           // kOwn: the words of the summary line
  bool loses;           // the result stands for another value than the source
  const char* meaning;  // for help texts
};

inline constexpr std::array<OutcomeKind, 17> kOutcomeKinds{{
    {kLost, &RecodeCounts::exact, "exact", Wording::kOwn, Loss::kExact, false,
     "the result stands for the same value (a NaN: the same payload and quietness)"},
    // A number that is not 0, as read, written as a number that is not 0 and of another value,
    // the largest System/360 magnitudes of an overflow excepted (truncated or rounded).
    {kRounded, &RecodeCounts::rounded, "rounded", Wording::kByRounding, Loss::kRoundedToNearestEven,
     true, "a number written as a nearby one with fewer digits"},
    // A number written as an infinity, or as the largest System/360 magnitude because its
    // magnitude, or its magnitude rounded, is 2^252 or more; an infinity written to System/360.
    {kOverflowed, &RecodeCounts::overflowed, "overflowed", Wording::kByTarget,
     Loss::kOverflowedToInfinity, true,
     "a number or an infinity too large for the target (IEEE, or System/360)"},
    {kUnderflowedToZero, &RecodeCounts::underflowedToZero, "underflowed_to_zero", Wording::kOwn,
     Loss::kUnderflowedToZero, true, "a number that is not 0 written as zero"},
    {kUnderflowedToSubnormal, &RecodeCounts::underflowedToSubnormal, "underflowed_to_subnormal",
     Wording::kOwn, Loss::kUnderflowedToSubnormal, false,
     "a rounded number written as an IEEE subnormal"},
    // A magnitude from 2^-260 up to 2^-256.
    {kCharacteristicZeroWritten, &RecodeCounts::characteristicZeroWritten,
     "characteristic_zero_written", Wording::kOwn, Loss::kCharacteristicZeroWritten, false,
     "a System/360 result below 2^-256, which Kelvarin reads back as zero"},
    {kNanAsLargest, &RecodeCounts::nanAsLargest, "nan_as_largest", Wording::kOwn,
     Loss::kNanAsLargest, true, "System/360 has no NaN"},
    {kNanQuieted, &RecodeCounts::nanQuieted, "nan_quieted", Wording::kOwn,
     Loss::kSignallingNanQuieted, true, "written as a quiet NaN"},
    {kNanPayloadTruncated, &RecodeCounts::nanPayloadTruncated, "nan_payload_truncated",
     Wording::kOwn, Loss::kNanPayloadTruncated, true,
     "binary32 keeps the top 23 bits of a binary64 payload"},
    // -0 written to System/360, or a System/360 zero with the sign bit set (fraction 0) written
    // to another format.
    {kZeroSignDropped, &RecodeCounts::zeroSignDropped, "zero_sign_dropped", Wording::kOwn,
     Loss::kZeroSignDropped, true, "-0 written as +0: System/360 has one zero"},
    {kCharacteristicZeroRead, &RecodeCounts::characteristicZeroRead, "characteristic_zero_read",
     Wording::kOwn, Loss::kCharacteristicZeroRead, true,
     "a System/360 input with characteristic 0 and a fraction that is not 0"},
    {kUnnormalized, &RecodeCounts::unnormalized, "unnormalized", Wording::kOwn, Loss::kUnnormalized,
     false, "a System/360 input whose first hexadecimal digit is 0 (the fraction not 0)"},
    // The reads below stand for the value they are read as: the x87 indefinite, VAX zero.
    {kInvalidX87Read, &RecodeCounts::invalidX87Read, "invalid_x87_read", Wording::kOwn,
     Loss::kInvalidX87Read, false,
     "an x87 pseudo-NaN, pseudo-infinity or unnormal, read as the indefinite NaN"},
    {kDirtyZeroRead, &RecodeCounts::dirtyZeroRead, "dirty_zero_read", Wording::kOwn,
     Loss::kDirtyZeroRead, false, "a VAX input of exponent 0 and sign 0 with a fraction not 0"},
    {kReservedOperandRead, &RecodeCounts::reservedOperandRead, "reserved_operand_read",
     Wording::kOwn, Loss::kReservedOperandRead, false,
     "a VAX input of exponent 0 and sign 1, read as the indefinite NaN"},
    // Only the indefinite NaN comes back as itself: any other is a loss (kLost).
    {kNanAsReserved, &RecodeCounts::nanAsReserved, "nan_as_reserved", Wording::kOwn,
     Loss::kNanAsReserved, false, "VAX has no NaN: written as the reserved operand"},
    {kSaturated, &RecodeCounts::saturated, "saturated", Wording::kOwn, Loss::kSaturated, true,
     "--saturate: an overflow or an infinity written as the largest finite magnitude"},
}};

// The kinds that say the result stands for another value than the source, and kLost.
constexpr std::uint32_t LossBits() {
  std::uint32_t bits = kLost;
  for (const OutcomeKind& kind : kOutcomeKinds) {
    if (kind.loses) bits |= kind.bit;
  }
  return bits;
}
inline constexpr std::uint32_t kLosses = LossBits();

// No bit stands for two kinds.
constexpr bool BitsDistinct() {
  std::uint32_t seen = 0;
  for (const OutcomeKind& kind : kOutcomeKinds) {
    if ((seen & kind.bit) != 0) return false;
    seen |= kind.bit;
  }
  return true;
}
static_assert(BitsDistinct());

constexpr bool WordingsInOrder() {
  for (std::size_t i = 0; i < kLossWordings.size(); ++i) {
    if (static_cast<std::size_t>(kLossWordings[i].loss) != i) return false;
  }
  return true;
}
static_assert(WordingsInOrder());

}  // namespace kelvarin
