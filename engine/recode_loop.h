// The loop that recodes a run of elements: load in the source's byte order, read, write, store
// in the target's byte order, and count, all in one pass.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "recode.h"
#include "recode_outcomes.h"

namespace recode {

// Recodes `elements` elements from `in` to `out` and adds their counts.
using Loop = void (*)(const std::byte* in, std::byte* out, std::size_t elements,
                      RecodeCounts& counts);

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

// A kernel recodes one element: Source and Target words, and
//   template <bool kVector> static Target Convert(Source word, std::uint32_t& flags);
// Composed makes one of a read (recode_reads.h) and a write (recode_writes.h).
template <class From, class To>
struct Composed {
  using Source = typename From::Word;
  using Target = typename To::Word;

  template <bool kVector>
  [[gnu::always_inline]] static Target Convert(Source word, std::uint32_t& flags) {
    std::uint64_t wide;
    const Target result = To::template Write<From, kVector>(From::Read(word), wide);
    flags = static_cast<std::uint32_t>(wide);
    return result;
  }
};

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

// A kernel may have a shorter way for everyday elements, which are exact:
//   static std::uint32_t NotEveryday(Source word);  // all ones for an element that is not
//   static Target ConvertEveryday(Source word);
template <class Kernel>
concept HasEveryday = requires(typename Kernel::Source word) {
  Kernel::NotEveryday(word);
  Kernel::ConvertEveryday(word);
};

// One element after another with no branch on the data, so that the compiler vectorizes it;
// kVector tells the kernel that it may. A run of everyday elements only, as most runs of real
// data are, takes the shorter way: one branch a run, decided by a scan of the run.
template <class Kernel, bool kSwapIn, bool kSwapOut, bool kVector>
[[gnu::always_inline]] inline void RunBlock(const std::byte* in, std::byte* out,
                                            std::size_t elements, Tally& tally) {
  using Source = typename Kernel::Source;
  using Target = typename Kernel::Target;
  if constexpr (HasEveryday<Kernel>) {
    std::uint32_t unusual = 0;
    for (std::size_t i = 0; i < elements; ++i) {
      unusual |= Kernel::NotEveryday(LoadWord<Source, kSwapIn>(in + i * sizeof(Source)));
    }
    if (unusual == 0) {
      for (std::size_t i = 0; i < elements; ++i) {
        StoreWord<kSwapOut>(
            out + i * sizeof(Target),
            Kernel::ConvertEveryday(LoadWord<Source, kSwapIn>(in + i * sizeof(Source))));
      }
      return;  // every element exact: nothing to add to the tally
    }
  }
  for (std::size_t i = 0; i < elements; ++i) {
    std::uint32_t flags;
    const Target result = Kernel::template Convert<kVector>(
        LoadWord<Source, kSwapIn>(in + i * sizeof(Source)), flags);
    StoreWord<kSwapOut>(out + i * sizeof(Target), result);
    tally.Add(flags);
  }
}

template <class Kernel, bool kSwapIn, bool kSwapOut, bool kVector>
[[gnu::always_inline]] inline void RunBlocks(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts& counts) {
  while (elements > 0) {
    const std::size_t run = std::min(elements, Tally::kRun);
    Tally tally;
    RunBlock<Kernel, kSwapIn, kSwapOut, kVector>(in, out, run, tally);
    tally.AddTo(counts, run);
    in += run * sizeof(typename Kernel::Source);
    out += run * sizeof(typename Kernel::Target);
    elements -= run;
  }
}

// The loops are local to the file that chooses them (static): each is used there only.
template <class Kernel, bool kSwapIn, bool kSwapOut>
static void PortableLoop(const std::byte* in, std::byte* out, std::size_t elements,
                         RecodeCounts& counts) {
  RunBlocks<Kernel, kSwapIn, kSwapOut, false>(in, out, elements, counts);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KELVARIN_RECODE_AVX2 1
// The same loop compiled for AVX2, whose per-lane shifts, 64-bit comparisons and byte shuffles
// let the compiler vectorize it; chosen at run time, so that the program runs on any x86-64.
template <class Kernel, bool kSwapIn, bool kSwapOut>
[[gnu::target("avx2")]] static void Avx2Loop(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts& counts) {
  RunBlocks<Kernel, kSwapIn, kSwapOut, true>(in, out, elements, counts);
}
#endif

// The loop of one kernel for the byte orders, portable or vectorized.
template <class Kernel>
static Loop ChooseKernelLoop(Orders orders, bool vector) {
  static constexpr Loop kPortable[2][2] = {
      {&PortableLoop<Kernel, false, false>, &PortableLoop<Kernel, false, true>},
      {&PortableLoop<Kernel, true, false>, &PortableLoop<Kernel, true, true>}};
#ifdef KELVARIN_RECODE_AVX2
  static constexpr Loop kAvx2[2][2] = {
      {&Avx2Loop<Kernel, false, false>, &Avx2Loop<Kernel, false, true>},
      {&Avx2Loop<Kernel, true, false>, &Avx2Loop<Kernel, true, true>}};
  if (vector) return kAvx2[orders.swapIn][orders.swapOut];
#else
  (void)vector;
#endif
  return kPortable[orders.swapIn][orders.swapOut];
}

// The loop of one pair of read and write.
template <class From, class To>
static Loop ChooseLoop(Orders orders, bool vector) {
  return ChooseKernelLoop<Composed<From, To>>(orders, vector);
}

// The loops for a target family: null for a pair of formats the family does not write.
Loop ChooseIeeeTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                          bool vector);
Loop ChooseHfpTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         bool vector);

}  // namespace recode
