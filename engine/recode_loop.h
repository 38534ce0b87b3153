// The loop that recodes a run of elements: load in the source's byte order, read, write, store
// in the target's byte order, and count, all in one pass.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <kelvarin/recode.h>
#include "recode_outcomes.h"

namespace kelvarin::recode {

// Recodes `elements` elements from `in` to `out` and adds their counts, or counts nothing when
// `counts` is null: the loop then works out no flags at all.
using Loop = void (*)(const std::byte* in, std::byte* out, std::size_t elements,
                      RecodeCounts* counts);

// The byte orders as the loops take them: swapped or not, from the processor's own order.
struct Orders {
  bool swapIn;
  bool swapOut;
};

[[gnu::always_inline]] inline std::uint64_t Swapped(std::uint64_t word) {
  return __builtin_bswap64(word);
}
[[gnu::always_inline]] inline std::uint32_t Swapped(std::uint32_t word) {
  return __builtin_bswap32(word);
}
[[gnu::always_inline]] inline std::uint16_t Swapped(std::uint16_t word) {
  return __builtin_bswap16(word);
}

template <typename Word, bool kSwap>
[[gnu::always_inline]] inline Word LoadWord(const std::byte* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (kSwap) word = Swapped(word);
  return word;
}

template <bool kSwap, typename Word>
[[gnu::always_inline]] inline void StoreWord(std::byte* at, Word word) {
  if constexpr (kSwap) word = Swapped(word);
  std::memcpy(at, &word, sizeof word);
}

// The groups of kinds a kernel, read or write tallies: kTallyGroups where it names them (the
// dialog's formats, kDialogGroups), else all of them.
template <class Kernel>
constexpr int TallyGroupsOf() {
  if constexpr (requires { Kernel::kTallyGroups; }) {
    return Kernel::kTallyGroups;
  } else {
    return kOutcomeGroups;
  }
}

// A kernel recodes one element: Source and Target words, and
//   template <bool kVector> static Target Convert(Source word, Flags& flags);
// where Flags, the word of Outcome bits, is std::uint32_t unless the kernel names another.
// Composed makes one of a read (recode_reads.h) and a write (recode_writes.h).
template <class From, class To>
struct Composed {
  using Source = typename From::Word;
  using Target = typename To::Word;
  using Flags = std::uint64_t;  // as the writes work them out
  static constexpr int kTallyGroups = std::max(TallyGroupsOf<From>(), TallyGroupsOf<To>());

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source word, Flags& flags) {
    return To::template Write<From, kVector>(From::Read(word), flags);
  }
};

template <class Kernel>
struct FlagsOf {
  using Type = std::uint32_t;
};
template <class Kernel>
requires requires {
  typename Kernel::Flags;
}
struct FlagsOf<Kernel> {
  using Type = typename Kernel::Flags;
};
template <class Kernel>
using KernelTally = Tally<typename FlagsOf<Kernel>::Type, TallyGroupsOf<Kernel>()>;

// The same format on both sides: the bits as they are, every element exact; the loop moves the
// bytes into the target's order.
template <typename Word>
struct Unchanged {
  using Source = Word;
  using Target = Word;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source word, std::uint32_t& flags) {
    flags = 0;
    return word;
  }
};

// A kernel may have a shorter way for everyday elements, which are exact or only rounded:
//   static Mask NotEveryday(Source word);  // all ones for an element that is not
//   static Target ConvertEveryday(Source word);  // exact elements
//   template <bool kVector>  // where rounded is all ones for a rounded element
//   static Target ConvertEveryday(Source word, Flags& rounded);
template <class Kernel>
concept HasEveryday = requires(typename Kernel::Source word) {
  Kernel::NotEveryday(word);
  Kernel::ConvertEveryday(word);
};
template <class Kernel>
concept HasRoundedEveryday = requires(typename Kernel::Source word,
                                      typename FlagsOf<Kernel>::Type& rounded) {
  Kernel::NotEveryday(word);
  Kernel::template ConvertEveryday<true>(word, rounded);
};

// A kernel may tell its kinds as masks instead of a word of flags, all ones for an element of
// the kind, so that the counted loop subtracts each from a counter of its own: a mask and one
// subtraction a kind, where a word of flags costs a selection and an `or` a kind and the tally's
// shifts and additions besides.
//   static constexpr std::uint32_t kKinds[] = {...};  // the Outcome bits, in the masks' order
//   template <bool kVector>
//   static Target Convert(Source word, Flags (&masks)[std::size(kKinds)]);
// A kernel whose elements have one loss at most says so with
//   static constexpr bool kOneLossAtMost = true;
// and its elements with a loss are counted as the sum of its loss kinds' counts.
template <class Kernel>
concept HasKindMasks = requires {
  std::size(Kernel::kKinds);
};

template <class Kernel>
constexpr bool OneLossAtMost() {
  if constexpr (requires { Kernel::kOneLossAtMost; }) {
    return Kernel::kOneLossAtMost;
  } else {
    return false;
  }
}

// A kernel whose everyday way differs from Convert in the counting only says so with
//   static constexpr bool kEverydayCountsOnly = true;
// so that its runs go without the scan when nothing is counted.
template <class Kernel>
constexpr bool EverydayCountsOnly() {
  if constexpr (requires { Kernel::kEverydayCountsOnly; }) {
    return Kernel::kEverydayCountsOnly;
  } else {
    return false;
  }
}

// Whether a run holds everyday elements only.
template <class Kernel, bool kSwapIn>
[[gnu::always_inline]] inline bool Everyday(const std::byte* in, std::size_t elements) {
  using Source = typename Kernel::Source;
  decltype(Kernel::NotEveryday(Source{})) unusual = 0;
  for (std::size_t i = 0; i < elements; ++i) {
    unusual |= Kernel::NotEveryday(LoadWord<Source, kSwapIn>(in + i * sizeof(Source)));
  }
  return unusual == 0;
}

// The kinds of a run's elements, added to the totals, from their source alone: the bits they
// convert to go unused, and the compiler leaves out their work.
template <class Kernel, bool kSwapIn, bool kVector>
[[gnu::always_inline]] inline void CountKinds(const std::byte* in, std::size_t elements,
                                              typename KernelTally<Kernel>::Totals& totals) {
  using Source = typename Kernel::Source;
  using Flags = typename FlagsOf<Kernel>::Type;
  constexpr std::size_t kKinds = std::size(Kernel::kKinds);
  Flags counts[kKinds] = {};
  Flags lost = 0;
  for (std::size_t i = 0; i < elements; ++i) {
    Flags masks[kKinds];
    (void)Kernel::template Convert<kVector>(LoadWord<Source, kSwapIn>(in + i * sizeof(Source)),
                                            masks);
    Flags anyLoss = 0;
    for (std::size_t k = 0; k < kKinds; ++k) {
      counts[k] -= masks[k];
      if ((Kernel::kKinds[k] & kLosses) != 0) anyLoss |= masks[k];
    }
    if constexpr (!OneLossAtMost<Kernel>()) lost -= anyLoss;
  }
  for (std::size_t k = 0; k < kKinds; ++k) {
    totals.AddKind(Kernel::kKinds[k], counts[k]);
    if (OneLossAtMost<Kernel>() && (Kernel::kKinds[k] & kLosses) != 0) lost += counts[k];
  }
  totals.lost += lost;
}

// One element after another with no branch on the data, so that the compiler vectorizes it;
// kVector tells the kernel that it may. A run of everyday elements only, as most runs of real
// data are, takes the shorter way: one branch a run, decided by a scan of the run when `scan`
// says so. Whether the run took it.
// Counts of kind masks go to the call's totals: a lane's counters do not overflow, so a run of
// them may be as long as the loop likes.
template <class Kernel, bool kSwapIn, bool kSwapOut, bool kVector, bool kCount>
[[gnu::always_inline]] inline bool RunBlock(const std::byte* in, std::byte* out,
                                            std::size_t elements, KernelTally<Kernel>& tally,
                                            typename KernelTally<Kernel>::Totals& totals,
                                            bool scan) {
  using Source = typename Kernel::Source;
  using Target = typename Kernel::Target;
  if constexpr (HasEveryday<Kernel>) {
    if (scan && Everyday<Kernel, kSwapIn>(in, elements)) {
      for (std::size_t i = 0; i < elements; ++i) {
        StoreWord<kSwapOut>(
            out + i * sizeof(Target),
            Kernel::ConvertEveryday(LoadWord<Source, kSwapIn>(in + i * sizeof(Source))));
      }
      return true;  // every element exact: nothing to add to the tally
    }
  } else if constexpr (HasRoundedEveryday<Kernel>) {
    if constexpr (EverydayCountsOnly<Kernel>()) {
      // The everyday way gives every element's bits: the scan goes with it in one pass where the
      // target is another array, and a run that was not everyday is counted again from its source.
      if (scan && in != out) {
        using Flags = typename FlagsOf<Kernel>::Type;
        Flags rounded = 0;
        decltype(Kernel::NotEveryday(Source{})) unusual = 0;
        for (std::size_t i = 0; i < elements; ++i) {
          const Source p = LoadWord<Source, kSwapIn>(in + i * sizeof(Source));
          Flags each;
          StoreWord<kSwapOut>(out + i * sizeof(Target),
                              Kernel::template ConvertEveryday<kVector>(p, each));
          rounded += each & 1;
          unusual |= Kernel::NotEveryday(p);
        }
        if (unusual == 0) {
          tally.AddEach(kRounded, rounded);
          return true;
        }
        CountKinds<Kernel, kSwapIn, kVector>(in, elements, totals);
        return false;
      }
    }
    if (scan && Everyday<Kernel, kSwapIn>(in, elements)) {
      [[maybe_unused]] typename FlagsOf<Kernel>::Type rounded = 0;
      for (std::size_t i = 0; i < elements; ++i) {
        typename FlagsOf<Kernel>::Type each;
        StoreWord<kSwapOut>(out + i * sizeof(Target),
                            Kernel::template ConvertEveryday<kVector>(
                                LoadWord<Source, kSwapIn>(in + i * sizeof(Source)), each));
        if constexpr (kCount) rounded += each & 1;
      }
      if constexpr (kCount) tally.AddEach(kRounded, rounded);
      return true;
    }
  }
  if constexpr (HasKindMasks<Kernel>) {
    using Flags = typename FlagsOf<Kernel>::Type;
    constexpr std::size_t kKinds = std::size(Kernel::kKinds);
    [[maybe_unused]] Flags counts[kKinds] = {};
    [[maybe_unused]] Flags lost = 0;
    for (std::size_t i = 0; i < elements; ++i) {
      Flags masks[kKinds];
      const Target result = Kernel::template Convert<kVector>(
          LoadWord<Source, kSwapIn>(in + i * sizeof(Source)), masks);
      StoreWord<kSwapOut>(out + i * sizeof(Target), result);
      if constexpr (kCount) {
        Flags anyLoss = 0;
        for (std::size_t k = 0; k < kKinds; ++k) {
          counts[k] -= masks[k];
          if ((Kernel::kKinds[k] & kLosses) != 0) anyLoss |= masks[k];
        }
        if constexpr (!OneLossAtMost<Kernel>()) lost -= anyLoss;
      }
    }
    if constexpr (kCount) {
      for (std::size_t k = 0; k < kKinds; ++k) {
        totals.AddKind(Kernel::kKinds[k], counts[k]);
        if (OneLossAtMost<Kernel>() && (Kernel::kKinds[k] & kLosses) != 0) lost += counts[k];
      }
      totals.lost += lost;
    }
  } else {
    for (std::size_t i = 0; i < elements; ++i) {
      typename FlagsOf<Kernel>::Type flags;
      const Target result = Kernel::template Convert<kVector>(
          LoadWord<Source, kSwapIn>(in + i * sizeof(Source)), flags);
      StoreWord<kSwapOut>(out + i * sizeof(Target), result);
      // Uncounted, the flags go unused, and the compiler leaves out all their work.
      if constexpr (kCount) tally.Add(flags);
    }
  }
  return false;
}

inline constexpr std::size_t kRun = Tally<>::kRun;
// Runs whose scans found no everyday run one after another, as in random patterns, make the
// following runs go without a scan: 0, 1, 3, 7 and then 15 runs, until a scan finds one again.
// A lone run of another kind among everyday ones costs nothing more than its own scan.
inline constexpr std::size_t kMostUnscanned = 15;

template <class Kernel, bool kSwapIn, bool kSwapOut, bool kVector, bool kCount>
[[gnu::always_inline]] inline void RunBlocksOf(const std::byte* in, std::byte* out,
                                               std::size_t elements, RecodeCounts* counts) {
  [[maybe_unused]] typename KernelTally<Kernel>::Totals totals;
  std::size_t unscanned = 0;  // runs left to go without a scan
  std::size_t backOff = 0;    // runs to go without one after the next scan that fails
  while (elements > 0) {
    std::size_t run = std::min(elements, kRun);
    KernelTally<Kernel> tally;
    const bool scan = unscanned == 0 && (kCount || !EverydayCountsOnly<Kernel>());
    if (scan) {
      if (RunBlock<Kernel, kSwapIn, kSwapOut, kVector, kCount>(in, out, run, tally, totals, true)) {
        backOff = 0;
      } else {
        unscanned = backOff;
        backOff = std::min(2 * backOff + 1, kMostUnscanned);
      }
    } else if (HasKindMasks<Kernel> && kCount) {
      // The runs to go without a scan as one: the lanes' counters are added up once, and the
      // loop's ends are paid once.
      run = std::min(elements, kRun * std::max<std::size_t>(unscanned, 1));
      unscanned = 0;
      RunBlock<Kernel, kSwapIn, kSwapOut, kVector, kCount>(in, out, run, tally, totals, false);
    } else {
      --unscanned;
      RunBlock<Kernel, kSwapIn, kSwapOut, kVector, kCount>(in, out, run, tally, totals, false);
    }
    if constexpr (kCount) tally.AddTo(totals, run);
    in += run * sizeof(typename Kernel::Source);
    out += run * sizeof(typename Kernel::Target);
    elements -= run;
  }
  if constexpr (kCount) totals.AddTo(*counts);
}

// Counted or not, chosen once a call.
template <class Kernel, bool kSwapIn, bool kSwapOut, bool kVector>
[[gnu::always_inline]] inline void RunBlocks(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts* counts) {
  if (counts != nullptr) {
    RunBlocksOf<Kernel, kSwapIn, kSwapOut, kVector, true>(in, out, elements, counts);
  } else {
    RunBlocksOf<Kernel, kSwapIn, kSwapOut, kVector, false>(in, out, elements, counts);
  }
}

// The loops are local to the file that chooses them (static): each is used there only.
template <class Kernel, bool kSwapIn, bool kSwapOut>
static void PortableLoop(const std::byte* in, std::byte* out, std::size_t elements,
                         RecodeCounts* counts) {
  RunBlocks<Kernel, kSwapIn, kSwapOut, false>(in, out, elements, counts);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KELVARIN_RECODE_VECTOR_LOOPS 1
// The same loop compiled for AVX2, whose per-lane shifts, 64-bit comparisons and byte shuffles
// let the compiler vectorize it; chosen at run time, so that the program runs on any x86-64.
template <class Kernel, bool kSwapIn, bool kSwapOut>
[[gnu::target("avx2")]] static void Avx2Loop(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts* counts) {
  RunBlocks<Kernel, kSwapIn, kSwapOut, true>(in, out, elements, counts);
}

// And for AVX-512, in vectors of the widths the compiler chooses: twice the registers, mask
// registers for the conditions, and 64-bit integer conversions.
template <class Kernel, bool kSwapIn, bool kSwapOut>
[[gnu::target("avx512f,avx512vl,avx512bw,avx512dq,avx512cd")]] static void Avx512Loop(
    const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  RunBlocks<Kernel, kSwapIn, kSwapOut, true>(in, out, elements, counts);
}
#endif

// The loop of one kernel for the byte orders, on the loops asked for.
template <class Kernel>
static Loop ChooseKernelLoop(Orders orders, RecodeLoops loops) {
  static constexpr Loop kPortable[2][2] = {
      {&PortableLoop<Kernel, false, false>, &PortableLoop<Kernel, false, true>},
      {&PortableLoop<Kernel, true, false>, &PortableLoop<Kernel, true, true>}};
#ifdef KELVARIN_RECODE_VECTOR_LOOPS
  static constexpr Loop kAvx2[2][2] = {
      {&Avx2Loop<Kernel, false, false>, &Avx2Loop<Kernel, false, true>},
      {&Avx2Loop<Kernel, true, false>, &Avx2Loop<Kernel, true, true>}};
  static constexpr Loop kAvx512[2][2] = {
      {&Avx512Loop<Kernel, false, false>, &Avx512Loop<Kernel, false, true>},
      {&Avx512Loop<Kernel, true, false>, &Avx512Loop<Kernel, true, true>}};
  if (loops == RecodeLoops::kAvx2) return kAvx2[orders.swapIn][orders.swapOut];
  if (loops == RecodeLoops::kAvx512) return kAvx512[orders.swapIn][orders.swapOut];
#else
  (void)loops;
#endif
  return kPortable[orders.swapIn][orders.swapOut];
}

// The loop of one pair of read and write.
template <class From, class To>
static Loop ChooseLoop(Orders orders, RecodeLoops loops) {
  return ChooseKernelLoop<Composed<From, To>>(orders, loops);
}

// The loops for a target family: null for a pair of formats the family does not write.
Loop ChooseIeeeTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                          RecodeLoops loops);
Loop ChooseHfpTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         RecodeLoops loops);
// The same for the pairs of the formats beyond the dialog's four that have kernels.
Loop ChooseMoreFormatsLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                           RecodeLoops loops);

}  // namespace kelvarin::recode
