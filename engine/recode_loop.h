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

inline std::uint64_t Swapped(std::uint64_t word) {
  return __builtin_bswap64(word);
}
inline std::uint32_t Swapped(std::uint32_t word) {
  return __builtin_bswap32(word);
}

template <typename Word, bool kSwap>
Word LoadWord(const std::byte* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (kSwap) word = Swapped(word);
  return word;
}

template <bool kSwap, typename Word>
void StoreWord(std::byte* at, Word word) {
  if constexpr (kSwap) word = Swapped(word);
  std::memcpy(at, &word, sizeof word);
}

// One element after another with no branch on the data, so that the compiler vectorizes it;
// kVector tells the writes that it may.
template <class From, class To, bool kSwapIn, bool kSwapOut, bool kVector>
[[gnu::always_inline]] inline void RunBlock(const std::byte* in, std::byte* out,
                                            std::size_t elements, Tally& tally) {
  using Source = typename From::Word;
  using Target = typename To::Word;
  for (std::size_t i = 0; i < elements; ++i) {
    std::uint32_t flags = 0;
    const Target result = To::template Write<kVector>(
        From::Read(LoadWord<Source, kSwapIn>(in + i * sizeof(Source))), flags);
    StoreWord<kSwapOut>(out + i * sizeof(Target), result);
    tally.Add(flags);
  }
}

template <class From, class To, bool kSwapIn, bool kSwapOut, bool kVector>
[[gnu::always_inline]] inline void RunBlocks(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts& counts) {
  while (elements > 0) {
    const std::size_t block = std::min(elements, Tally::kBlock);
    Tally tally;
    RunBlock<From, To, kSwapIn, kSwapOut, kVector>(in, out, block, tally);
    tally.AddTo(counts, block);
    in += block * sizeof(typename From::Word);
    out += block * sizeof(typename To::Word);
    elements -= block;
  }
}

template <class From, class To, bool kSwapIn, bool kSwapOut>
void PortableLoop(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  RunBlocks<From, To, kSwapIn, kSwapOut, false>(in, out, elements, counts);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KELVARIN_RECODE_AVX2 1
// The same loop compiled for AVX2, whose per-lane shifts, 64-bit comparisons and byte shuffles
// let the compiler vectorize it; chosen at run time, so that the program runs on any x86-64.
template <class From, class To, bool kSwapIn, bool kSwapOut>
[[gnu::target("avx2")]] void Avx2Loop(const std::byte* in, std::byte* out, std::size_t elements,
                                      RecodeCounts& counts) {
  RunBlocks<From, To, kSwapIn, kSwapOut, true>(in, out, elements, counts);
}
#endif

// The loop of one pair of read and write for the byte orders, portable or vectorized.
template <class From, class To>
Loop ChooseLoop(Orders orders, bool vector) {
  static constexpr Loop kPortable[2][2] = {
      {&PortableLoop<From, To, false, false>, &PortableLoop<From, To, false, true>},
      {&PortableLoop<From, To, true, false>, &PortableLoop<From, To, true, true>}};
#ifdef KELVARIN_RECODE_AVX2
  static constexpr Loop kAvx2[2][2] = {
      {&Avx2Loop<From, To, false, false>, &Avx2Loop<From, To, false, true>},
      {&Avx2Loop<From, To, true, false>, &Avx2Loop<From, To, true, true>}};
  if (vector) return kAvx2[orders.swapIn][orders.swapOut];
#else
  (void)vector;
#endif
  return kPortable[orders.swapIn][orders.swapOut];
}

// The loops for a target family: null for a pair of formats the family does not write.
Loop ChooseIeeeTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                          bool vector);
Loop ChooseHfpTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         bool vector);

}  // namespace recode
