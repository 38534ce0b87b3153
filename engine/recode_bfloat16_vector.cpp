// bfloat16 with binary32 in vectors of eight or sixteen lanes: bfloat16 is binary32's top half,
// so widening is a shift and narrowing an addition that rounds the half dropped into the half
// kept (its carry makes the next binade, or infinity, as rounding to nearest does), with NaNs
// kept apart and quieted. Counts by popcounts of the comparisons' masks; none without counts.
#include "recode_bfloat16_vector.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "recode_half.h"
#include "recode_lanes.h"

namespace kelvarin::recode {

#ifdef KELVARIN_RECODE_LANES

namespace {

using namespace lanes;
using formats::Binary32;

// The two choosers at the end turn the loops, rounding and byte orders asked for at run time into
// one instantiation, so swapping, counting and streaming cost no branch inside the loops. Each
// body does the whole vectors it can and passes the remainder on with advanced pointers: AVX-512
// to AVX2, and AVX2 to the portable loop. Every stage adds the counts of its own elements only, so
// none is counted twice. Without KELVARIN_RECODE_LANES both choosers return null.
constexpr int kLanes = 8;
// Sixteen binary32 fill a 512-bit vector and sixteen bfloat16 a 256-bit one, so the AVX2 widening
// also steps by this.
constexpr int kWideLanes = 16;
// The zero-masked forms with every lane kept: GCC 12 warns of the plain ones' undefined start.
constexpr __mmask16 kAllLanes = 0xFFFF;
constexpr int kHalf = 16;  // the bits of binary32 below bfloat16's
// Shifted right by kHalf this is 0x7FFF, the same mask for a bfloat16 pattern.
constexpr std::uint32_t kMagnitude = ~Binary32::kSignMask;
constexpr std::uint32_t kDropped = (1u << kHalf) - 1;
// 0x7F80 as a magnitude: equal to it is infinity, above it a NaN.
constexpr std::uint32_t kInfinity16 = Bfloat16::kExponentMask;

// The binary32 patterns that round to nearest at bit 16: half of the last kept bit less one,
// and the last kept bit, added.
template <Rounding kRounding>
constexpr std::uint32_t kHalfLessOne = kRounding == Rounding::kNearest ? (1u << (kHalf - 1)) - 1
                                                                       : 0;

// A 16-bit pattern in every 16-bit lane.
[[gnu::target(KELVARIN_AVX2)]] inline __m256i Set16Lanes(std::uint32_t bits) {
  return _mm256_set1_epi16(static_cast<short>(bits));
}

// With kStream the address must lie on a 32-byte boundary, or the store faults, and the caller
// must issue a fence after its last store.
template <bool kSwapOut, bool kStream>
[[gnu::target(KELVARIN_AVX2)]] inline void Avx2Store(std::byte* at, __m256i x) {
  if constexpr (kStream) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(at), kSwapOut ? Swap32(x) : x);
  } else {
    Store32<kSwapOut>(at, x);
  }
}

// Sixteen elements a step, a whole line of the output, worked in bfloat16's own 16-bit lanes: a
// NaN's quiet bit set there, and each element then made the top half of a binary32 lane by an
// interleave with zeros. The 64-bit quarters are put in the order that the interleaves of each
// 128-bit half undo. The signalling NaNs counted in 16-bit lanes, with no branch.
template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
[[gnu::target(KELVARIN_AVX2)]] void Avx2WidenOf(const std::byte* in, std::byte* out,
                                                std::size_t elements, RecodeCounts* counts) {
  static_assert(kCountedBlock < 1 << 16, "a 16-bit lane counts one element a step");
  KindCounts kinds;
  [[maybe_unused]] std::uint64_t quieted = 0;
  const std::size_t steps = elements / kWideLanes;
  // The 16-bit counters start at zero for each block and are folded into the 64-bit total at its
  // end.
  for (std::size_t block = 0; block < steps; block += kCountedBlock) {
    [[maybe_unused]] __m256i signalling = _mm256_setzero_si256();
    const std::size_t end = std::min(steps, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * kWideLanes * v));
      if constexpr (kSwapIn) h = Swap16x16(h);
      // Quarters 0 1 2 3 become 0 2 1 3. The low interleave takes the lower quarter of each half,
      // now elements 0 to 7, and the high one 8 to 15; without this the output would run 0-3,
      // 8-11, 4-7, 12-15.
      h = _mm256_permute4x64_epi64(h, _MM_SHUFFLE(3, 1, 2, 0));
      // Signed comparisons suffice: the magnitudes are below 2^15.
      const __m256i magnitude = _mm256_and_si256(h, Set16Lanes(kMagnitude >> kHalf));
      const __m256i nan = _mm256_cmpgt_epi16(magnitude, Set16Lanes(kInfinity16));
      // Other lanes have a zero mask and so stay unchanged; 0x7F81 becomes 0x7FC1.
      h = _mm256_or_si256(h, _mm256_and_si256(nan, Set16Lanes(Bfloat16::kQuietBit)));
      std::byte* to = out + 4 * kWideLanes * v;
      // The zeros come first and so form the low half of each lane: 0x3F80 becomes 0x3F800000,
      // which is 1.0 in both formats.
      Avx2Store<kSwapOut, kStream>(to, _mm256_unpacklo_epi16(_mm256_setzero_si256(), h));
      Avx2Store<kSwapOut, kStream>(to + 4 * kLanes,
                                   _mm256_unpackhi_epi16(_mm256_setzero_si256(), h));
      if constexpr (kCount) {
        // Together with the NaN mask this leaves magnitudes 0x7F81 to 0x7FBF, those with the quiet
        // bit clear.
        const __m256i signals =
            _mm256_cmpgt_epi16(Set16Lanes(kInfinity16 | Bfloat16::kQuietBit), magnitude);
        // A lane that matches holds -1, so subtracting it adds one.
        signalling = _mm256_sub_epi16(signalling, _mm256_and_si256(nan, signals));
      }
    }
    if constexpr (kCount) quieted += LaneSum(_mm256_madd_epi16(signalling, Set16Lanes(1)));
  }
  const std::size_t done = steps * kWideLanes;
  if constexpr (kCount) {
    // Widening is exact for every number, so a NaN made quiet is the one outcome to record beside
    // the element count.
    kinds.AddOnly(kNanQuieted, quieted);
    kinds.AddTo(*counts, done);
  }
  // The last 0 to 15 elements. Of 37, two steps do 32 and the other 5 start at byte 64 of the
  // input and byte 128 of the output.
  PortableLoop<WidenKernel<Bfloat16>, kSwapIn, kSwapOut>(in + 2 * done, out + 4 * done,
                                                         elements - done, counts);
  // Streaming stores are weakly ordered; the fence puts them before any later store, such as a
  // flag that hands the array to another thread.
  if constexpr (kStream) _mm_sfence();
}

// Works in 32-bit lanes: rounds, shifts the top half down, quiets NaNs and packs eight results.
// The counts come from comparing the result, shifted back up, with the source.
template <Rounding kRounding, bool kSwapIn, bool kSwapOut, bool kCount>
[[gnu::target(KELVARIN_AVX2)]] void Avx2NarrowOf(const std::byte* in, std::byte* out,
                                                 std::size_t elements, RecodeCounts* counts) {
  KindCounts kinds;
  const std::size_t vectors = elements / kLanes;
  for (std::size_t block = 0; block < vectors; block += kCountedBlock) {
    [[maybe_unused]] NarrowingCounts<Lanes8> c{};
    const std::size_t end = std::min(vectors, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      const __m256i x = Load32<kSwapIn>(in + 4 * kLanes * v);
      const __m256i a = _mm256_and_si256(x, Set(kMagnitude));
      const __m256i nan = Above(a, Binary32::kExponentMask);
      __m256i r = x;
      if constexpr (kRounding == Rounding::kNearest) {
        // With an even last bit 0x7FFF is added: a dropped half of 0x8000 gives 0xFFFF and stays
        // down, 0x8001 gives 0x10000 and carries. With an odd one 0x8000 is added, so the tie
        // carries too, to the even neighbour.
        const __m256i last = _mm256_and_si256(_mm256_srli_epi32(x, kHalf), Set(1));
        r = _mm256_add_epi32(x, _mm256_add_epi32(last, Set(kHalfLessOne<kRounding>)));
        // NaNs take back their source bits, as the addition could carry through the exponent into
        // the sign: 0x7FFFFFFF + 0x8000 is 0x80007FFF.
        r = _mm256_blendv_epi8(r, x, nan);
      }
      // The quiet bit also keeps a NaN a NaN when its payload lies wholly in the dropped half:
      // 0x7F800001 shifts to 0x7F80, infinity, and becomes 0x7FC0.
      const __m256i h = _mm256_or_si256(_mm256_srli_epi32(r, kHalf),
                                        _mm256_and_si256(nan, Set(Bfloat16::kQuietBit)));
      // The lanes' low halves, in order.
      const __m128i narrow = _mm256_castsi256_si128(_mm256_permute4x64_epi64(
          _mm256_packus_epi32(h, _mm256_setzero_si256()), _MM_SHUFFLE(3, 1, 2, 0)));
      Store16<kSwapOut>(out + 2 * kLanes * v, narrow);
      if constexpr (kCount) {
        const __m256i hm = _mm256_and_si256(h, Set(kMagnitude >> kHalf));
        // A NaN that was quieted or lost payload bits fails this comparison as well, so inexact
        // lanes are not all rounded numbers.
        const __m256i exact = _mm256_cmpeq_epi32(_mm256_slli_epi32(hm, kHalf), a);
        c.exact = CountLanes(c.exact, exact);
        // A source that was zero is exact and so left out; only nonzero values that became zero
        // count.
        c.toZero = CountLanes(c.toZero, _mm256_andnot_si256(exact, Equal(hm, 0)));
        // Toward zero, a finite magnitude stays below bfloat16's infinity, binary32's.
        if constexpr (kRounding == Rounding::kNearest) {
          // A source infinity is exact and left out; 0x7F7FFFFF, the largest finite binary32,
          // rounds up to 0x7F80 and counts.
          c.overflow = CountLanes(c.overflow, _mm256_andnot_si256(exact, Equal(hm, kInfinity16)));
        }
        // Includes the lanes already counted in toZero, since zero too is below the hidden bit.
        c.belowNormal = CountLanes(
            c.belowNormal,
            _mm256_andnot_si256(exact, _mm256_cmpgt_epi32(Set(Bfloat16::kHiddenBit), hm)));
        // A vector with no NaN skips these three counts.
        if (const std::uint32_t nanLanes = Lanes(nan); nanLanes != 0) {
          c.quieted +=
              Popcount(nanLanes & ~Lanes(Equal(_mm256_and_si256(x, Set(Binary32::kQuietBit)),
                                               Binary32::kQuietBit)));
          c.truncated += Popcount(nanLanes & ~Lanes(Equal(_mm256_and_si256(x, Set(kDropped)), 0)));
          // A NaN both quieted and truncated counts once here, though it is in both counts above.
          c.nanLost += Popcount(nanLanes & ~Lanes(exact));
        }
      }
    }
    if constexpr (kCount) AddNarrowing(kinds, (end - block) * kLanes, c);
  }
  const std::size_t done = vectors * kLanes;
  if constexpr (kCount) kinds.AddTo(*counts, done);
  PortableLoop<NarrowKernel<Bfloat16, kRounding>, kSwapIn, kSwapOut>(in + 4 * done, out + 2 * done,
                                                                     elements - done, counts);
}

// Needs no counting blocks: each step's mask is popcounted straight into a 64-bit total. With
// kStream the output must lie on a 64-byte boundary.
template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
[[gnu::target(KELVARIN_AVX512)]] void Avx512WidenOf(const std::byte* in, std::byte* out,
                                                    std::size_t elements, RecodeCounts* counts) {
  KindCounts kinds;
  [[maybe_unused]] std::uint64_t quieted = 0;
  const std::size_t vectors = elements / kWideLanes;
  for (std::size_t v = 0; v < vectors; ++v) {
    __m256i h16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * kWideLanes * v));
    if constexpr (kSwapIn) h16 = Swap16x16(h16);
    // Zero extension keeps the elements in order across the whole vector, so the AVX2 loop's
    // permutation is not needed.
    const __m512i h = _mm512_maskz_cvtepu16_epi32(kAllLanes, h16);
    const __mmask16 nan = _mm512_cmpgt_epu32_mask(_mm512_and_si512(h, Set16(kMagnitude >> kHalf)),
                                                  Set16(kInfinity16));
    __m512i x = _mm512_maskz_slli_epi32(kAllLanes, h, kHalf);
    // Done after the shift, so the bit is binary32's: 0x40 in bfloat16 moved up by 16.
    x = _mm512_mask_or_epi32(x, nan, x, Set16(Binary32::kQuietBit));
    if constexpr (kSwapOut) x = Swap32x16(x);
    if constexpr (kStream) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + 4 * kWideLanes * v), x);
    } else {
      _mm512_storeu_si512(out + 4 * kWideLanes * v, x);
    }
    if constexpr (kCount) {
      // Tests h, the pattern before quieting; x already has the bit set in every NaN lane.
      quieted += Popcount(_mm512_mask_testn_epi32_mask(nan, h, Set16(Bfloat16::kQuietBit)));
    }
  }
  const std::size_t done = vectors * kWideLanes;
  if constexpr (kCount) {
    kinds.AddOnly(kNanQuieted, quieted);
    kinds.AddTo(*counts, done);
  }
  // At most 15 elements are left, fewer than one AVX2 step, so they pass through to its portable
  // loop and nothing is streamed there.
  Avx2WidenOf<kSwapIn, kSwapOut, kCount, false>(in + 2 * done, out + 4 * done, elements - done,
                                                counts);
  if constexpr (kStream) _mm_sfence();
}

// Follows the steps of Avx2NarrowOf, with mask registers in place of its blends and full-width
// comparison results.
template <Rounding kRounding, bool kSwapIn, bool kSwapOut, bool kCount>
[[gnu::target(KELVARIN_AVX512)]] void Avx512NarrowOf(const std::byte* in, std::byte* out,
                                                     std::size_t elements, RecodeCounts* counts) {
  KindCounts kinds;
  const std::size_t vectors = elements / kWideLanes;
  for (std::size_t block = 0; block < vectors; block += kCountedBlock) {
    [[maybe_unused]] NarrowingCounts<Lanes16> c{};
    const std::size_t end = std::min(vectors, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      __m512i x = _mm512_loadu_si512(in + 4 * kWideLanes * v);
      if constexpr (kSwapIn) x = Swap32x16(x);
      const __m512i a = _mm512_and_si512(x, Set16(kMagnitude));
      const __mmask16 nan = _mm512_cmpgt_epu32_mask(a, Set16(Binary32::kExponentMask));
      __m512i r = x;
      if constexpr (kRounding == Rounding::kNearest) {
        const __m512i last =
            _mm512_and_si512(_mm512_maskz_srli_epi32(kAllLanes, x, kHalf), Set16(1));
        // Lanes outside the mask, the NaNs, keep x, so no carry can reach their exponent or sign.
        r = _mm512_mask_add_epi32(x, static_cast<__mmask16>(~nan), x,
                                  _mm512_add_epi32(last, Set16(kHalfLessOne<kRounding>)));
      }
      __m512i h = _mm512_maskz_srli_epi32(kAllLanes, r, kHalf);
      h = _mm512_mask_or_epi32(h, nan, h, Set16(Bfloat16::kQuietBit));
      // Keeps the low 16 bits of each lane, in order; the shift has already left the upper ones
      // zero.
      __m256i narrow = _mm512_maskz_cvtepi32_epi16(kAllLanes, h);
      if constexpr (kSwapOut) narrow = Swap16x16(narrow);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * kWideLanes * v), narrow);
      if constexpr (kCount) {
        const __m512i hm = _mm512_and_si512(h, Set16(kMagnitude >> kHalf));
        const __mmask16 exact =
            _mm512_cmpeq_epi32_mask(_mm512_maskz_slli_epi32(kAllLanes, hm, kHalf), a);
        // The complement is computed as an int, so the cast brings it back to sixteen lanes.
        const auto lost = static_cast<__mmask16>(~exact);
        c.exact = CountLanes(c.exact, exact);
        c.toZero = CountLanes(c.toZero, _mm512_mask_testn_epi32_mask(lost, hm, hm));
        // Toward zero, a finite magnitude stays below bfloat16's infinity, binary32's.
        if constexpr (kRounding == Rounding::kNearest) {
          c.overflow =
              CountLanes(c.overflow, _mm512_mask_cmpeq_epi32_mask(lost, hm, Set16(kInfinity16)));
        }
        c.belowNormal = CountLanes(
            c.belowNormal, _mm512_mask_cmplt_epu32_mask(lost, hm, Set16(Bfloat16::kHiddenBit)));
        if (nan != 0) {
          c.quieted += Popcount(_mm512_mask_testn_epi32_mask(nan, x, Set16(Binary32::kQuietBit)));
          // Any bit set in the dropped half of a NaN is payload that the result cannot hold.
          c.truncated += Popcount(_mm512_mask_test_epi32_mask(nan, x, Set16(kDropped)));
          c.nanLost += Popcount(nan & lost);
        }
      }
    }
    if constexpr (kCount) AddNarrowing(kinds, (end - block) * kWideLanes, c);
  }
  const std::size_t done = vectors * kWideLanes;
  if constexpr (kCount) kinds.AddTo(*counts, done);
  // Up to 15 elements are left: of 31, this loop does 16, AVX2 8 and the portable loop 7.
  Avx2NarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in + 4 * done, out + 2 * done, elements - done,
                                                     counts);
}

// What StreamedLoop is instantiated with: the element types, the bytes written a step and the
// body, which kWide selects.
template <bool kWide>
struct WidenLoops {
  using Source = std::uint16_t;
  using Target = std::uint32_t;
  static constexpr std::size_t kVector = 64;  // a line a step, AVX2's two vectors

  template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
  [[gnu::always_inline]] static void Of(const std::byte* in, std::byte* out, std::size_t elements,
                                        RecodeCounts* counts) {
    if constexpr (kWide) {
      Avx512WidenOf<kSwapIn, kSwapOut, kCount, kStream>(in, out, elements, counts);
    } else {
      Avx2WidenOf<kSwapIn, kSwapOut, kCount, kStream>(in, out, elements, counts);
    }
  }
};

// Goes to CountedLoop, which has no streaming choice, so Of takes no kStream and the narrowed
// output is always stored normally.
template <bool kWide, Rounding kRounding>
struct NarrowLoops {
  template <bool kSwapIn, bool kSwapOut, bool kCount>
  [[gnu::always_inline]] static void Of(const std::byte* in, std::byte* out, std::size_t elements,
                                        RecodeCounts* counts) {
    if constexpr (kWide) {
      Avx512NarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in, out, elements, counts);
    } else {
      Avx2NarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in, out, elements, counts);
    }
  }
};

template <bool kWide>
Loop NarrowLoop(Rounding rounding, Orders orders) {
  // Turns the run-time rounding into a template argument; any value but kNearest selects
  // truncation.
  return rounding == Rounding::kNearest
             ? CountedLoop<NarrowLoops<kWide, Rounding::kNearest>>(orders)
             : CountedLoop<NarrowLoops<kWide, Rounding::kTruncate>>(orders);
}

}  // namespace

// Returns null for the portable and generic loops, so a caller must test the result before calling
// it.
Loop ChooseBfloat16WidenLoop(Orders orders, RecodeLoops loops) {
  if (loops == RecodeLoops::kAvx512) return StreamedLoop<WidenLoops<true>>(orders);
  if (loops == RecodeLoops::kAvx2) return StreamedLoop<WidenLoops<false>>(orders);
  return nullptr;
}

Loop ChooseBfloat16NarrowLoop(Rounding rounding, Orders orders, RecodeLoops loops) {
  if (loops == RecodeLoops::kAvx512) return NarrowLoop<true>(rounding, orders);
  if (loops == RecodeLoops::kAvx2) return NarrowLoop<false>(rounding, orders);
  return nullptr;
}

#else

// Same signatures in a build without the vector lanes, so callers need no conditional code of
// their own.
Loop ChooseBfloat16WidenLoop(Orders, RecodeLoops) {
  return nullptr;
}

Loop ChooseBfloat16NarrowLoop(Rounding, Orders, RecodeLoops) {
  return nullptr;
}

#endif

}  // namespace kelvarin::recode
