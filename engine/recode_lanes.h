// What the loops written for AVX2 and AVX-512 share: the counts taken by popcounts of the
// comparisons' masks, and the vectors' loads and stores in either byte order.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include <kelvarin/recode.h>
#include "recode_loop.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KELVARIN_RECODE_LANES 1
#endif

namespace kelvarin::recode {

#ifdef KELVARIN_RECODE_LANES

#define KELVARIN_AVX2 "avx2,popcnt"
#define KELVARIN_AVX512 "avx512f,avx512vl,avx512bw,avx512dq,avx512cd,popcnt"

namespace lanes {

// Outputs of this many bytes or more are written around the caches, by non-temporal stores,
// which do not read each line before they write it: a widening writes twice what it reads.
inline constexpr std::size_t kStreamedBytes = std::size_t{4} << 20;

// The elements to write with ordinary stores before the output is aligned to kAlign for the
// non-temporal ones, or all of them where the output is small or its elements unaligned.
template <std::size_t kAlign>
std::size_t BeforeStreamed(const std::byte* out, std::size_t elements, std::size_t targetSize) {
  const auto at = reinterpret_cast<std::uintptr_t>(out);
  if (elements * targetSize < kStreamedBytes || at % targetSize != 0) return elements;
  return std::min(elements, (kAlign - at % kAlign) % kAlign / targetSize);
}

// The counts of a call, a counter a kind, taken from the vectors' comparisons by popcounts: the
// comparisons' masks (mask registers, or the lanes' signs gathered) count their lanes.
struct KindCounts {
  std::uint64_t byBit[32] = {};
  std::uint64_t lost = 0;  // the elements with any loss

  // `count` elements of the one kind whose bit is `bit`, and of no other.
  [[gnu::always_inline]] void AddOnly(std::uint32_t bit, std::uint64_t count) {
    byBit[std::countr_zero(bit)] += count;
    if ((kLosses & bit) != 0) lost += count;
  }

  [[gnu::always_inline]] void AddTo(RecodeCounts& counts, std::uint64_t elements) const {
    counts.elements += elements;
    for (const OutcomeKind& kind : kOutcomeKinds) {
      counts.*kind.count += kind.bit == kLost ? elements - lost : byBit[std::countr_zero(kind.bit)];
    }
  }
};

// One vector's masks, of the lanes with each kind, into the counts.
class MaskTally {
 public:
  explicit MaskTally(KindCounts& counts) : counts_(counts) {}
  MaskTally(const MaskTally&) = delete;
  MaskTally& operator=(const MaskTally&) = delete;
  ~MaskTally() { counts_.lost += static_cast<unsigned>(std::popcount(losses_)); }

  [[gnu::always_inline]] void Add(std::uint32_t bit, std::uint32_t lanes) {
    counts_.byBit[std::countr_zero(bit)] += static_cast<unsigned>(std::popcount(lanes));
    if ((kLosses & bit) != 0) losses_ |= lanes;
  }

 private:
  KindCounts& counts_;
  std::uint32_t losses_ = 0;
};

// Counts kept in the lanes of vectors, a vector a kind: a lane of the kind adds one, by a
// subtraction of the comparison's all-ones lanes (AVX2) or a masked one (AVX-512), where a popcount
// would first move each mask to a general register. The loops sum them into KindCounts every block
// of kCountedBlock vectors, long before a lane could overflow.
inline constexpr std::size_t kCountedBlock = 1024;

[[gnu::target(KELVARIN_AVX2)]] inline __m256i CountLanes(__m256i counter, __m256i lanes) {
  return _mm256_sub_epi32(counter, lanes);
}

[[gnu::target(KELVARIN_AVX512)]] inline __m512i CountLanes(__m512i counter, __mmask16 lanes) {
  return _mm512_mask_sub_epi32(counter, lanes, counter, _mm512_set1_epi32(-1));
}

[[gnu::target(KELVARIN_AVX2)]] inline std::uint64_t LaneSum(__m256i counter) {
  const __m128i half =
      _mm_add_epi32(_mm256_castsi256_si128(counter), _mm256_extracti128_si256(counter, 1));
  const __m128i quarter = _mm_add_epi32(half, _mm_unpackhi_epi64(half, half));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(quarter)) +
         static_cast<std::uint32_t>(_mm_extract_epi32(quarter, 1));
}

// The zero-masked forms, all lanes kept: GCC 12 warns of the plain ones' undefined start.
[[gnu::target(KELVARIN_AVX512)]] inline std::uint64_t LaneSum(__m512i counter) {
  return LaneSum(_mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xFF, counter, 0),
                                  _mm512_maskz_extracti64x4_epi64(0xFF, counter, 1)));
}

[[gnu::always_inline]] inline std::uint64_t Popcount(std::uint32_t lanes) {
  return static_cast<unsigned>(std::popcount(lanes));
}

// Vectors of eight lanes, and of sixteen.
struct Lanes8 {
  using Vector = __m256i;
};
struct Lanes16 {
  using Vector = __m512i;
};

// The counts of a narrowing to a 16-bit format, from a few comparisons of each result: an
// element is exact where its result widened back is its magnitude, and of the others (each with
// a loss) those whose result is zero underflowed to it, those whose result is the overflow's
// (with the source finite) overflowed, those below the smallest normal underflowed (to zero or a
// subnormal), and the numbers left rounded. The NaNs' kinds, rare, by popcounts of their masks.
template <class Lanes>
struct NarrowingCounts {
  typename Lanes::Vector exact, toZero, overflow, belowNormal;
  std::uint64_t quieted = 0;
  std::uint64_t truncated = 0;
  std::uint64_t nanLost = 0;

  // The kinds from the lanes' sums, which the caller takes in its own instruction set: a
  // function without it may not take the vectors.
  [[gnu::always_inline]] void AddTo(KindCounts& kinds, std::uint64_t elements,
                                    std::uint64_t exactSum, std::uint64_t toZeroSum,
                                    std::uint64_t overflowSum, std::uint64_t belowNormalSum) const {
    const std::uint64_t lost = elements - exactSum;
    kinds.byBit[std::countr_zero(std::uint32_t{kOverflowed})] += overflowSum;
    kinds.byBit[std::countr_zero(std::uint32_t{kUnderflowedToZero})] += toZeroSum;
    kinds.byBit[std::countr_zero(std::uint32_t{kRounded})] +=
        lost - overflowSum - toZeroSum - nanLost;
    kinds.byBit[std::countr_zero(std::uint32_t{kUnderflowedToSubnormal})] +=
        belowNormalSum - toZeroSum;
    kinds.byBit[std::countr_zero(std::uint32_t{kNanQuieted})] += quieted;
    kinds.byBit[std::countr_zero(std::uint32_t{kNanPayloadTruncated})] += truncated;
    kinds.lost += lost;
  }
};

[[gnu::target(KELVARIN_AVX2)]] inline void AddNarrowing(KindCounts& kinds, std::uint64_t elements,
                                                        const NarrowingCounts<Lanes8>& c) {
  c.AddTo(kinds, elements, LaneSum(c.exact), LaneSum(c.toZero), LaneSum(c.overflow),
          LaneSum(c.belowNormal));
}

[[gnu::target(KELVARIN_AVX512)]] inline void AddNarrowing(KindCounts& kinds, std::uint64_t elements,
                                                          const NarrowingCounts<Lanes16>& c) {
  c.AddTo(kinds, elements, LaneSum(c.exact), LaneSum(c.toZero), LaneSum(c.overflow),
          LaneSum(c.belowNormal));
}

// The plumbing of one pair's vector loops, given as a class of them. A widening's loops:
//   using Source, Target;  // the elements' words
//   static constexpr std::size_t kVector;  // the bytes of a vector stored
//   template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream> static void Of(...);
// and a narrowing's: template <bool kSwapIn, bool kSwapOut, bool kCount> static void Of(...).
template <class Loops, bool kCount, bool kSwapIn, bool kSwapOut>
void StreamedOf(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  using Source = typename Loops::Source;
  using Target = typename Loops::Target;
  const std::size_t before = BeforeStreamed<Loops::kVector>(out, elements, sizeof(Target));
  Loops::template Of<kSwapIn, kSwapOut, kCount, false>(in, out, before, counts);
  if (elements > before) {
    Loops::template Of<kSwapIn, kSwapOut, kCount, true>(
        in + sizeof(Source) * before, out + sizeof(Target) * before, elements - before, counts);
  }
}

// Counted or not, chosen once a call, and a large output aligned and written around the caches.
template <class Loops, bool kSwapIn, bool kSwapOut>
void Streamed(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  counts != nullptr ? StreamedOf<Loops, true, kSwapIn, kSwapOut>(in, out, elements, counts)
                    : StreamedOf<Loops, false, kSwapIn, kSwapOut>(in, out, elements, counts);
}

// Counted or not, chosen once a call.
template <class Loops, bool kSwapIn, bool kSwapOut>
void Counted(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  counts != nullptr ? Loops::template Of<kSwapIn, kSwapOut, true>(in, out, elements, counts)
                    : Loops::template Of<kSwapIn, kSwapOut, false>(in, out, elements, counts);
}

// The loops of the byte orders.
template <class Loops>
Loop StreamedLoop(Orders orders) {
  static constexpr Loop kLoops[2][2] = {
      {&Streamed<Loops, false, false>, &Streamed<Loops, false, true>},
      {&Streamed<Loops, true, false>, &Streamed<Loops, true, true>}};
  return kLoops[orders.swapIn][orders.swapOut];
}

template <class Loops>
Loop CountedLoop(Orders orders) {
  static constexpr Loop kLoops[2][2] = {
      {&Counted<Loops, false, false>, &Counted<Loops, false, true>},
      {&Counted<Loops, true, false>, &Counted<Loops, true, true>}};
  return kLoops[orders.swapIn][orders.swapOut];
}

[[gnu::target(KELVARIN_AVX2)]] inline __m128i Swap16(__m128i h) {
  return _mm_shuffle_epi8(h, _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
}

template <bool kSwap>
[[gnu::target(KELVARIN_AVX2)]] inline __m128i Load16(const std::byte* at) {
  const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return kSwap ? Swap16(h) : h;
}

template <bool kSwap>
[[gnu::target(KELVARIN_AVX2)]] inline void Store16(std::byte* at, __m128i h) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), kSwap ? Swap16(h) : h);
}

[[gnu::target(KELVARIN_AVX2)]] inline __m256i Swap32(__m256i x) {
  const __m256i order = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                         1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  return _mm256_shuffle_epi8(x, order);
}

template <bool kSwap>
[[gnu::target(KELVARIN_AVX2)]] inline __m256i Load32(const std::byte* at) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return kSwap ? Swap32(x) : x;
}

template <bool kSwap>
[[gnu::target(KELVARIN_AVX2)]] inline void Store32(std::byte* at, __m256i x) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), kSwap ? Swap32(x) : x);
}

[[gnu::target(KELVARIN_AVX2)]] inline __m256i Set(std::uint32_t value) {
  return _mm256_set1_epi32(static_cast<int>(value));
}

// Signed comparisons suffice: the magnitudes compared are below 2^31.
[[gnu::target(KELVARIN_AVX2)]] inline __m256i Above(__m256i a, std::uint32_t b) {
  return _mm256_cmpgt_epi32(a, Set(b));
}

[[gnu::target(KELVARIN_AVX2)]] inline __m256i Equal(__m256i a, std::uint32_t b) {
  return _mm256_cmpeq_epi32(a, Set(b));
}

// The lanes of a comparison's mask as the bits of a word.
[[gnu::target(KELVARIN_AVX2)]] inline std::uint32_t Lanes(__m256i mask) {
  return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(mask)));
}

[[gnu::target(KELVARIN_AVX2)]] inline __m256i Swap16x16(__m256i h) {
  const __m256i order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0,
                                         3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  return _mm256_shuffle_epi8(h, order);
}

[[gnu::target(KELVARIN_AVX512)]] inline __m512i Swap32x16(__m512i x) {
  // Each word's bytes reversed, in every 128-bit lane.
  const __m512i order = _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203);
  return _mm512_shuffle_epi8(x, order);
}

[[gnu::target(KELVARIN_AVX512)]] inline __m512i Set16(std::uint32_t value) {
  return _mm512_set1_epi32(static_cast<int>(value));
}

}  // namespace lanes

#endif

}  // namespace kelvarin::recode
