// What a recoding did to one element, as a word of flags, and the counts of a run of elements.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include <kelvarin/recode.h>

namespace kelvarin::recode {

// All ones for true, all zeros for false: results are selected with masks, since the compiler
// turns conditional expressions into branches here, and mixed data mispredicts them.
[[gnu::always_inline]] constexpr std::uint64_t Mask64(bool condition) {
  return 0 - static_cast<std::uint64_t>(condition);
}
[[gnu::always_inline]] constexpr std::uint32_t Mask32(bool condition) {
  return 0 - static_cast<std::uint32_t>(condition);
}

// x bounded to [low, high], inlined into every loop like the rest: a library template that is
// not would leave copies that the Windows linker's link-time optimisation warns about.
[[gnu::always_inline]] constexpr std::int32_t Clamp(std::int32_t x, std::int32_t low,
                                                    std::int32_t high) {
  return x < low ? low : x > high ? high : x;
}

// `bit` when the condition holds, else 0, without a branch, in the width of the data the
// condition comes from: the compiler keeps vector masks in their lanes' width, and converting
// one-bit values between widths costs it shuffles.
[[gnu::always_inline]] constexpr std::uint32_t Flag(bool condition, std::uint32_t bit) {
  return (0u - static_cast<std::uint32_t>(condition)) & bit;
}
[[gnu::always_inline]] constexpr std::uint64_t Flag64(bool condition, std::uint32_t bit) {
  return (0 - static_cast<std::uint64_t>(condition)) & bit;
}

// The groups of four kinds: an Outcome's bit, modulo 8, is its group.
inline constexpr int kOutcomeGroups = 5;

constexpr bool BitsInGroups() {
  for (const OutcomeKind& kind : kOutcomeKinds) {
    if (std::countr_zero(kind.bit) % 8 >= kOutcomeGroups) return false;
  }
  return true;
}
static_assert(BitsInGroups(), "every kind's bit is in a group the tally adds");

// The groups of the kinds that the dialog's four formats have, the only groups that their
// kernels tally: two additions an element fewer.
inline constexpr int kDialogGroups = 3;

// The counts of the runs of one call, a counter a kind of the first kGroups groups, which take
// a run's counts in a few additions and go to RecodeCounts once a call: the kinds' table, walked
// for each run, cost a fifth of a short run's time.
template <int kGroups>
struct TallyTotals {
  static constexpr int kKindsInGroup = 4;
  std::uint64_t kinds[static_cast<std::size_t>(kGroups * kKindsInGroup)] = {};
  std::uint64_t lost = 0;
  std::uint64_t elements = 0;

  // `count` elements of the one kind whose bit is `bit`, kLost not among them.
  [[gnu::always_inline]] void AddKind(std::uint32_t bit, std::uint64_t count) {
    const int shift = std::countr_zero(bit);
    kinds[(shift % 8) * kKindsInGroup + shift / 8] += count;
  }

  void AddTo(RecodeCounts& counts) const {
    counts.elements += elements;
    for (const OutcomeKind& kind : kOutcomeKinds) {
      if (kind.bit == kLost) {
        counts.*kind.count += elements - lost;
        continue;
      }
      const int shift = std::countr_zero(kind.bit);
      if (shift % 8 >= kGroups) continue;
      counts.*kind.count += kinds[(shift % 8) * kKindsInGroup + shift / 8];
    }
  }
};

// The counts of a run of elements: each group of four kinds is summed in the bytes of one
// counter, which the compiler vectorizes; a run is short enough that no byte overflows. The
// counters have the width of the flags, the width of the kernel's lanes: narrowing the flags of
// 64-bit lanes to 32 bits costs shuffles. kGroups: the first groups, those of every kind that
// the elements tallied may have.
template <typename Flags = std::uint32_t, int kGroups = kOutcomeGroups>
struct Tally {
  static constexpr std::size_t kRun = 240;  // a multiple of 16 lanes below 256
  static constexpr Flags kByteOnes = 0x01010101;
  using Totals = TallyTotals<kGroups>;

  Flags groups[static_cast<std::size_t>(kGroups)] = {};
  Flags lost = 0;  // the elements with any loss: kLost has a counter of its own

  [[gnu::always_inline]] void Add(Flags flags) {
    // One minimum, where a comparison would need a mask and a selection.
    lost += std::min<Flags>(flags & kLosses, 1);
    for (int g = 0; g < kGroups; ++g) groups[g] += (flags >> g) & kByteOnes;
  }

  // `count` elements of the same flags.
  [[gnu::always_inline]] void AddEach(Flags flags, Flags count) {
    lost += std::min<Flags>(flags & kLosses, 1) * count;
    for (int g = 0; g < kGroups; ++g) groups[g] += ((flags >> g) & kByteOnes) * count;
  }

  // The count of the kind whose bit is `bit`.
  [[gnu::always_inline]] std::uint32_t Count(std::uint32_t bit) const {
    if (bit == kLost) return static_cast<std::uint32_t>(lost);
    const int shift = std::countr_zero(bit);
    if (shift % 8 >= kGroups) return 0;
    return static_cast<std::uint32_t>(groups[shift % 8] >> (shift / 8 * 8)) & 0xFF;
  }

  [[gnu::always_inline]] void AddTo(RecodeCounts& counts, std::size_t elements) const {
    counts.elements += elements;
    for (const OutcomeKind& kind : kOutcomeKinds) {
      counts.*kind.count += kind.bit == kLost ? elements - Count(kLost) : Count(kind.bit);
    }
  }

  // A run's counts into the call's.
  [[gnu::always_inline]] void AddTo(Totals& totals, std::size_t elements) const {
    totals.elements += elements;
    totals.lost += lost;
    for (int g = 0; g < kGroups; ++g) {
      for (int k = 0; k < Totals::kKindsInGroup; ++k) {
        totals.kinds[g * Totals::kKindsInGroup + k] += (groups[g] >> (8 * k)) & 0xFF;
      }
    }
  }
};

}  // namespace kelvarin::recode
