// What a recoding did to one element, as a word of flags, and the counts of a run of elements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recode.h"

namespace recode {

// One bit for each kind of RecodeCounts but `exact`, which is the absence of every loss.
enum Outcome : std::uint32_t {
  kRounded = 1u << 0,
  kOverflowed = 1u << 1,
  kUnderflowedToZero = 1u << 2,
  kUnderflowedToSubnormal = 1u << 3,
  kCharacteristicZeroWritten = 1u << 4,
  kNanAsLargest = 1u << 5,
  kNanQuieted = 1u << 6,
  kNanPayloadTruncated = 1u << 7,
  kZeroSignDropped = 1u << 8,
  kCharacteristicZeroRead = 1u << 9,
  kUnnormalized = 1u << 10,
};

// The kinds that say the result stands for another value than the source.
constexpr std::uint32_t kLosses = kRounded | kOverflowed | kUnderflowedToZero | kNanAsLargest |
                                  kNanQuieted | kNanPayloadTruncated | kZeroSignDropped |
                                  kCharacteristicZeroRead;

// `bit` when the condition holds, else 0, without a branch.
constexpr std::uint32_t Flag(bool condition, std::uint32_t bit) {
  return (0u - static_cast<std::uint32_t>(condition)) & bit;
}

// Counts of a block of elements in 32-bit counters, one per kind: the loops add a flag word's
// bits to them, which the compiler vectorizes, and a block is short enough that none overflows.
struct Tally {
  static constexpr std::size_t kBlock = std::size_t{1} << 24;

  std::uint32_t exact = 0;
  std::uint32_t rounded = 0;
  std::uint32_t overflowed = 0;
  std::uint32_t underflowedToZero = 0;
  std::uint32_t underflowedToSubnormal = 0;
  std::uint32_t characteristicZeroWritten = 0;
  std::uint32_t nanAsLargest = 0;
  std::uint32_t nanQuieted = 0;
  std::uint32_t nanPayloadTruncated = 0;
  std::uint32_t zeroSignDropped = 0;
  std::uint32_t characteristicZeroRead = 0;
  std::uint32_t unnormalized = 0;

  void Add(std::uint32_t flags) {
    exact += (flags & kLosses) == 0;
    rounded += (flags & kRounded) != 0;
    overflowed += (flags & kOverflowed) != 0;
    underflowedToZero += (flags & kUnderflowedToZero) != 0;
    underflowedToSubnormal += (flags & kUnderflowedToSubnormal) != 0;
    characteristicZeroWritten += (flags & kCharacteristicZeroWritten) != 0;
    nanAsLargest += (flags & kNanAsLargest) != 0;
    nanQuieted += (flags & kNanQuieted) != 0;
    nanPayloadTruncated += (flags & kNanPayloadTruncated) != 0;
    zeroSignDropped += (flags & kZeroSignDropped) != 0;
    characteristicZeroRead += (flags & kCharacteristicZeroRead) != 0;
    unnormalized += (flags & kUnnormalized) != 0;
  }

  void AddTo(RecodeCounts& counts, std::size_t elements) const {
    counts.elements += elements;
    counts.exact += exact;
    counts.rounded += rounded;
    counts.overflowed += overflowed;
    counts.underflowedToZero += underflowedToZero;
    counts.underflowedToSubnormal += underflowedToSubnormal;
    counts.characteristicZeroWritten += characteristicZeroWritten;
    counts.nanAsLargest += nanAsLargest;
    counts.nanQuieted += nanQuieted;
    counts.nanPayloadTruncated += nanPayloadTruncated;
    counts.zeroSignDropped += zeroSignDropped;
    counts.characteristicZeroRead += characteristicZeroRead;
    counts.unnormalized += unnormalized;
  }
};

}  // namespace recode
