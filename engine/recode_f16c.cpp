// binary16 with binary32 on VCVTPH2PS and VCVTPS2PH, eight elements at a time (sixteen on the
// AVX-512 loops), and with counts the flags worked out in the same vectors from the source, the
// result and the result widened back, counted by popcounts of the comparisons' masks.
//
// The instructions round as the formats do (to nearest with ties to even, or toward zero, as the
// immediate says, whatever MXCSR's rounding; overflow toward zero to the largest finite
// magnitude) and keep a NaN's sign and the top bits of its fraction. A NaN's quiet bit is set in
// the vectors whatever the processor gives, so that the results are the engine's by
// construction. Both assume MXCSR's DAZ and FTZ clear, as every conversion of the engine does.
#include "recode_f16c.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "recode_half.h"
#include "recode_lanes.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
// Everything below depends on this macro: it is set only for GNU-style compilers on x86-64, whose
// target attributes and cpuid.h the code uses. Elsewhere the two choosers at the end return null.
#define KELVARIN_RECODE_F16C 1
#endif

namespace kelvarin::recode {

#ifdef KELVARIN_RECODE_F16C

namespace {

using namespace lanes;

// Eight binary32 lanes fill a 256-bit vector and eight binary16 elements a 128-bit one, so one
// load of the narrow side matches one store of the wide side.
constexpr int kLanes = 8;
constexpr int kWideLanes = 16;  // AVX-512's
// All bits but the sign, 0x7FFF. With the sign gone the patterns order as integers: a magnitude
// equal to 0x7C00 is an infinity, and one above it is a NaN.
constexpr std::uint32_t kMagnitude16 = Binary16::kExponentMask | Binary16::kFractionMask;
// binary16's largest finite magnitude is below 2^16: from there on toward zero overflows.
constexpr std::uint32_t kTwoTo16 = (formats::Binary32::kBias + 16)
                                   << formats::Binary32::kFractionBits;
// The low bits of a binary32 fraction that have no place in binary16's: 23 less 10 is 13 of them,
// a mask of 0x1FFF. A NaN with one of these set loses part of its payload.
constexpr std::uint32_t kDroppedBits = (1u << Narrowing<Binary16>::kDropped) - 1;

// A NaN widened from binary16 or narrowed from binary32 is quiet: the quiet bit of the lanes'
// format set in every NaN lane of the magnitudes given.
[[gnu::target(KELVARIN_AVX2 ",f16c")]] inline __m256i Quieted(__m256i result, __m256i magnitude,
                                                              std::uint32_t infinity,
                                                              std::uint32_t quietBit) {
  // The comparison is strict, so an infinity, whose magnitude equals the bound, keeps its pattern.
  // In the NaN lanes the mask lets the quiet bit through, and in the others it ORs in zero.
  return _mm256_or_si256(result, _mm256_and_si256(Above(magnitude, infinity), Set(quietBit)));
}

// Whole vectors are converted here and the last elements, fewer than eight, by the portable loop.
// With kStream, out must be aligned to 32 bytes, as the streaming store faults on any other
// address. In this loop counts is touched only with kCount.
template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
[[gnu::target(KELVARIN_AVX2 ",f16c")]] void F16cWidenOf(const std::byte* in, std::byte* out,
                                                        std::size_t elements,
                                                        RecodeCounts* counts) {
  using formats::Binary32;
  KindCounts kinds;
  [[maybe_unused]] std::uint64_t quieted = 0;
  const std::size_t vectors = elements / kLanes;
  // The signalling NaNs counted in the lanes, with no branch: random patterns have NaNs in every
  // fifth vector, too often to go around them.
  for (std::size_t block = 0; block < vectors; block += kCountedBlock) {
    // The count is kept in the vector's lanes and summed into the 64-bit total at the end of the
    // block, so a lane holds no more than one block's count.
    [[maybe_unused]] __m256i signalling = _mm256_setzero_si256();
    const std::size_t end = std::min(vectors, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      // The bytes are swapped at the load, since both the conversion and the mask tests below need
      // the elements in the processor's order.
      const __m128i narrow = Load16<kSwapIn>(in + 2 * kLanes * v);
      // Zero-extended, so that the tests on the source fall in the same 32-bit lanes as its
      // result, and the magnitudes are non-negative in a signed comparison too.
      const __m256i h = _mm256_cvtepu16_epi32(narrow);
      const __m256i magnitude = _mm256_and_si256(h, Set(kMagnitude16));
      // Widening is exact for every number, subnormals included: 0x0001, which is 2^-24, becomes
      // the normal 0x33800000.
      __m256i x = _mm256_castps_si256(_mm256_cvtph_ps(narrow));
      // For example the signalling 0x7D00 has its fraction moved up 13 places, giving 0x7FA00000,
      // and with the quiet bit 0x00400000 it ends as 0x7FE00000.
      x = Quieted(x, magnitude, Binary16::kExponentMask, Binary32::kQuietBit);
      if constexpr (kStream) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 4 * kLanes * v),
                            kSwapOut ? Swap32(x) : x);
      } else {
        Store32<kSwapOut>(out + 4 * kLanes * v, x);
      }
      if constexpr (kCount) {
        // The quiet bit's place is an ordinary fraction bit in a number, so this mask means
        // something only together with the NaN test below: 0x7D00 is counted, while 0x7E00 and the
        // subnormal 0x0100 are not.
        const __m256i quiet =
            Equal(_mm256_and_si256(h, Set(Binary16::kQuietBit)), Binary16::kQuietBit);
        signalling = CountLanes(
            signalling, _mm256_andnot_si256(quiet, Above(magnitude, Binary16::kExponentMask)));
      }
    }
    if constexpr (kCount) quieted += LaneSum(signalling);
  }
  const std::size_t done = vectors * kLanes;
  if constexpr (kCount) {
    // Numbers widen exactly, so the quieting of a signalling NaN is the one kind of event this
    // loop has to report.
    kinds.AddOnly(kNanQuieted, quieted);
    kinds.AddTo(*counts, done);
  }
  // The tail adds its own elements to counts, which is why the totals above are given for done
  // elements and not for all of them.
  PortableLoop<WidenKernel<Binary16>, kSwapIn, kSwapOut>(in + 2 * done, out + 4 * done,
                                                         elements - done, counts);
  // Streaming stores are weakly ordered. The fence puts them before any later store of this
  // thread, such as one that tells another thread that the output is ready.
  if constexpr (kStream) _mm_sfence();
}

// Each vector is narrowed and stored first. With kCount the result is then widened back and
// compared with the source, which tells what was lost without working out the rounding again.
template <Rounding kRounding, bool kSwapIn, bool kSwapOut, bool kCount>
[[gnu::target(KELVARIN_AVX2 ",f16c")]] void F16cNarrowOf(const std::byte* in, std::byte* out,
                                                         std::size_t elements,
                                                         RecodeCounts* counts) {
  using formats::Binary32;
  // The instruction takes its rounding as an immediate, which must be a constant at compile time,
  // so the rounding is a template parameter and not an argument.
  constexpr int kImmediate =
      kRounding == Rounding::kNearest ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_ZERO;
  KindCounts kinds;
  const std::size_t vectors = elements / kLanes;
  for (std::size_t block = 0; block < vectors; block += kCountedBlock) {
    [[maybe_unused]] NarrowingCounts<Lanes8> c{};
    const std::size_t end = std::min(vectors, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      const __m256i x = Load32<kSwapIn>(in + 4 * kLanes * v);
      const __m256i a = _mm256_and_si256(x, Set(~Binary32::kSignMask));
      // All ones in the NaN lanes. The signed saturating pack below turns each 32-bit -1 into a
      // 16-bit -1 and each 0 into a 0, so the mask fits the narrow lanes unchanged.
      const __m256i nan = Above(a, Binary32::kExponentMask);
      // The quiet bit in the NaN lanes' low halves, where the results are.
      const __m128i narrow = _mm_or_si128(
          _mm256_cvtps_ph(_mm256_castsi256_ps(x), kImmediate),
          _mm_and_si128(
              _mm_packs_epi32(_mm256_castsi256_si128(nan), _mm256_extracti128_si256(nan, 1)),
              _mm_set1_epi16(static_cast<short>(Binary16::kQuietBit))));
      Store16<kSwapOut>(out + 2 * kLanes * v, narrow);
      if constexpr (kCount) {
        // Taken from narrow, which is still in the processor's order: a swap for the output is
        // applied only to what Store16 writes.
        const __m256i hm = _mm256_and_si256(_mm256_cvtepu16_epi32(narrow), Set(kMagnitude16));
        const __m256i back = _mm256_and_si256(_mm256_castps_si256(_mm256_cvtph_ps(narrow)),
                                              Set(~Binary32::kSignMask));
        // Compared as integers, so that a NaN that comes back with the same bits counts as exact;
        // a floating-point comparison would find it unequal to itself. 0x3F800001 narrows to
        // 0x3C00 and comes back as 0x3F800000, so it is inexact.
        const __m256i exact = _mm256_cmpeq_epi32(back, a);
        // Toward zero, binary16's largest finite magnitude, of a source from 2^16 on.
        const __m256i overflow =
            kRounding == Rounding::kNearest
                ? _mm256_andnot_si256(exact, Equal(hm, Binary16::kExponentMask))
                : _mm256_andnot_si256(_mm256_or_si256(exact, nan), Above(a, kTwoTo16 - 1));
        c.exact = CountLanes(c.exact, exact);
        // A zero result of a source that was not zero: 2^-25 lies halfway between 0 and the
        // smallest subnormal and goes to the even 0 under either rounding.
        c.toZero = CountLanes(c.toZero, _mm256_andnot_si256(exact, Equal(hm, 0)));
        // 65520 (0x477FF000) rounds to infinity to nearest and counts. Toward zero it gives 0x7BFF
        // and, being below 2^16, does not count, while 65536 (0x47800000) does. An infinite source
        // is exact and is left out both ways; NaNs are masked out toward zero because their
        // magnitudes also lie above the bound.
        c.overflow = CountLanes(c.overflow, overflow);
        // Inexact results below 0x0400, the smallest normal magnitude. Zero results are among
        // them, so an element counted in toZero is counted here as well.
        c.belowNormal = CountLanes(
            c.belowNormal,
            _mm256_andnot_si256(exact, _mm256_cmpgt_epi32(Set(Binary16::kHiddenBit), hm)));
        // The NaN counts are popcounts of lane masks, passed over when the vector has no NaN.
        if (const std::uint32_t nanLanes = Lanes(nan); nanLanes != 0) {
          c.quieted +=
              Popcount(nanLanes & ~Lanes(Equal(_mm256_and_si256(x, Set(Binary32::kQuietBit)),
                                               Binary32::kQuietBit)));
          c.truncated +=
              Popcount(nanLanes & ~Lanes(Equal(_mm256_and_si256(x, Set(kDroppedBits)), 0)));
          // A NaN is lost when its result widened back differs, whether by the quiet bit, by
          // dropped bits or by both. The counts above can therefore overlap, while this one takes
          // each NaN once: 0x7FA00000 is quieted but not truncated, and is lost.
          c.nanLost += Popcount(nanLanes & ~Lanes(exact));
        }
      }
    }
    // The last block may be shorter than kCountedBlock, so its elements are reckoned from end and
    // not from the constant.
    if constexpr (kCount) AddNarrowing(kinds, (end - block) * kLanes, c);
  }
  const std::size_t done = vectors * kLanes;
  if constexpr (kCount) kinds.AddTo(*counts, done);
  PortableLoop<NarrowKernel<Binary16, kRounding>, kSwapIn, kSwapOut>(in + 4 * done, out + 2 * done,
                                                                     elements - done, counts);
}

// Needs no counting blocks, as the masks' popcounts go straight into a 64-bit total. With kStream,
// out must be aligned to 64 bytes.
template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
[[gnu::target(KELVARIN_AVX512)]] void Avx512WidenOf(const std::byte* in, std::byte* out,
                                                    std::size_t elements, RecodeCounts* counts) {
  using formats::Binary32;
  KindCounts kinds;
  [[maybe_unused]] std::uint64_t quieted = 0;
  const std::size_t vectors = elements / kWideLanes;
  const __m256i magnitudeMask = _mm256_set1_epi16(static_cast<short>(kMagnitude16));
  const __m256i infinity = _mm256_set1_epi16(static_cast<short>(Binary16::kExponentMask));
  for (std::size_t v = 0; v < vectors; ++v) {
    __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * kWideLanes * v));
    if constexpr (kSwapIn) h = Swap16x16(h);
    // An unsigned comparison in 16-bit lanes. Bit i of its mask stands for element i, so the same
    // mask serves the 32-bit lanes of the result without widening the source.
    const __mmask16 nan = _mm256_cmpgt_epu16_mask(_mm256_and_si256(h, magnitudeMask), infinity);
    __m512i x = _mm512_castps_si512(_mm512_maskz_cvtph_ps(0xFFFF, h));
    x = _mm512_mask_or_epi32(x, nan, x, Set16(Binary32::kQuietBit));
    // Swapped only after the quiet bit is set, since that bit's constant is in the processor's
    // order.
    if constexpr (kSwapOut) x = Swap32x16(x);
    if constexpr (kStream) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + 4 * kWideLanes * v), x);
    } else {
      _mm512_storeu_si512(out + 4 * kWideLanes * v, x);
    }
    // With no branch: random patterns have NaNs in two vectors of five.
    if constexpr (kCount) {
      // Picks the NaN lanes whose quiet bit is clear in the source h, not in x, where it has
      // already been set.
      quieted += Popcount(_mm256_mask_testn_epi16_mask(
          nan, h, _mm256_set1_epi16(static_cast<short>(Binary16::kQuietBit))));
    }
  }
  const std::size_t done = vectors * kWideLanes;
  if constexpr (kCount) {
    kinds.AddOnly(kNanQuieted, quieted);
    kinds.AddTo(*counts, done);
  }
  // The remainder of up to 15 elements goes through ordinary stores, so the single fence below
  // covers all that was streamed.
  F16cWidenOf<kSwapIn, kSwapOut, kCount, false>(in + 2 * done, out + 4 * done, elements - done,
                                                counts);
  if constexpr (kStream) _mm_sfence();
}

// The same steps as the eight-lane narrowing, with mask registers in place of vector masks.
// Sources of fewer than 16 elements go straight to that loop.
template <Rounding kRounding, bool kSwapIn, bool kSwapOut, bool kCount>
[[gnu::target(KELVARIN_AVX512)]] void Avx512NarrowOf(const std::byte* in, std::byte* out,
                                                     std::size_t elements, RecodeCounts* counts) {
  using formats::Binary32;
  constexpr int kImmediate =
      kRounding == Rounding::kNearest ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_ZERO;
  KindCounts kinds;
  const std::size_t vectors = elements / kWideLanes;
  const __m256i magnitudeMask = _mm256_set1_epi16(static_cast<short>(kMagnitude16));
  for (std::size_t block = 0; block < vectors; block += kCountedBlock) {
    [[maybe_unused]] NarrowingCounts<Lanes16> c{};
    const std::size_t end = std::min(vectors, block + kCountedBlock);
    for (std::size_t v = block; v < end; ++v) {
      __m512i x = _mm512_loadu_si512(in + 4 * kWideLanes * v);
      if constexpr (kSwapIn) x = Swap32x16(x);
      const __m512i a = _mm512_and_si512(x, Set16(~Binary32::kSignMask));
      const __mmask16 nan = _mm512_cmpgt_epu32_mask(a, Set16(Binary32::kExponentMask));
      // The zero-masked form, all lanes kept: GCC 12 warns of the plain one's undefined start.
      __m256i h = _mm512_maskz_cvtps_ph(0xFFFF, _mm512_castsi512_ps(x), kImmediate);
      // The quiet bit is ORed in for the NaN lanes only; the other lanes keep the converted value.
      h = _mm256_mask_mov_epi16(
          h, nan, _mm256_or_si256(h, _mm256_set1_epi16(static_cast<short>(Binary16::kQuietBit))));
      // The swapped form goes only to memory. h itself stays in the processor's order for the
      // widening back and the tests below.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * kWideLanes * v),
                          kSwapOut ? Swap16x16(h) : h);
      if constexpr (kCount) {
        const __m256i hm = _mm256_and_si256(h, magnitudeMask);
        const __m512i back = _mm512_and_si512(_mm512_castps_si512(_mm512_maskz_cvtph_ps(0xFFFF, h)),
                                              Set16(~Binary32::kSignMask));
        const __mmask16 exact = _mm512_cmpeq_epi32_mask(back, a);
        // The complement is computed as an int, with the bits above the 16 lanes set, and the cast
        // cuts it back to the mask's width.
        const auto lost = static_cast<__mmask16>(~exact);
        // Toward zero, binary16's largest finite magnitude, of a source from 2^16 on.
        const __mmask16 overflow =
            kRounding == Rounding::kNearest
                ? _mm256_mask_cmpeq_epi16_mask(
                      lost, hm, _mm256_set1_epi16(static_cast<short>(Binary16::kExponentMask)))
                : _mm512_mask_cmpgt_epu32_mask(lost & static_cast<__mmask16>(~nan), a,
                                               Set16(kTwoTo16 - 1));
        c.exact = CountLanes(c.exact, exact);
        // testn of hm with itself gives the lanes that are zero, here among the inexact ones only.
        c.toZero = CountLanes(c.toZero, _mm256_mask_testn_epi16_mask(lost, hm, hm));
        c.overflow = CountLanes(c.overflow, overflow);
        c.belowNormal =
            CountLanes(c.belowNormal,
                       _mm256_mask_cmplt_epu16_mask(
                           lost, hm, _mm256_set1_epi16(static_cast<short>(Binary16::kHiddenBit))));
        // x is the source after any swap, so its quiet and dropped bits are where the constants
        // expect them.
        if (nan != 0) {
          c.quieted += Popcount(_mm512_mask_testn_epi32_mask(nan, x, Set16(Binary32::kQuietBit)));
          c.truncated += Popcount(_mm512_mask_test_epi32_mask(nan, x, Set16(kDroppedBits)));
          c.nanLost += Popcount(nan & lost);
        }
      }
    }
    if constexpr (kCount) AddNarrowing(kinds, (end - block) * kWideLanes, c);
  }
  const std::size_t done = vectors * kWideLanes;
  if constexpr (kCount) kinds.AddTo(*counts, done);
  // Of 29 elements, 16 are converted above, 8 by one vector of the loop called here and 5 by its
  // portable tail, each part adding its own counts.
  F16cNarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in + 4 * done, out + 2 * done, elements - done,
                                                     counts);
}

// Gathers the two widths of widening under one template for StreamedLoop, with the element types
// and the vector's size beside them.
template <bool kWide>
struct WidenLoops {
  using Source = std::uint16_t;
  using Target = std::uint32_t;
  // The bytes written by one streaming store, 64 or 32, which is also the alignment that store
  // demands of the output.
  static constexpr std::size_t kVector = kWide ? sizeof(__m512i) : sizeof(__m256i);

  template <bool kSwapIn, bool kSwapOut, bool kCount, bool kStream>
  [[gnu::always_inline]] static void Of(const std::byte* in, std::byte* out, std::size_t elements,
                                        RecodeCounts* counts) {
    if constexpr (kWide) {
      Avx512WidenOf<kSwapIn, kSwapOut, kCount, kStream>(in, out, elements, counts);
    } else {
      F16cWidenOf<kSwapIn, kSwapOut, kCount, kStream>(in, out, elements, counts);
    }
  }
};

// Narrowing has no streamed form, so this goes through CountedLoop and has neither the kStream
// flag nor the types and size given for widening.
template <bool kWide, Rounding kRounding>
struct NarrowLoops {
  template <bool kSwapIn, bool kSwapOut, bool kCount>
  [[gnu::always_inline]] static void Of(const std::byte* in, std::byte* out, std::size_t elements,
                                        RecodeCounts* counts) {
    if constexpr (kWide) {
      Avx512NarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in, out, elements, counts);
    } else {
      F16cNarrowOf<kRounding, kSwapIn, kSwapOut, kCount>(in, out, elements, counts);
    }
  }
};

// Turns the rounding known at run time into a template argument. Any value other than kNearest
// takes the truncating loop.
template <bool kWide>
Loop NarrowLoop(Rounding rounding, Orders orders) {
  return rounding == Rounding::kNearest
             ? CountedLoop<NarrowLoops<kWide, Rounding::kNearest>>(orders)
             : CountedLoop<NarrowLoops<kWide, Rounding::kTruncate>>(orders);
}

// Both AVX2 and F16C are required, as the loops mix the two. The processor is asked once, at the
// first call, and the answer kept. AVX-512 itself is not tested here: kAvx512 is taken on the
// caller's word.
bool HasF16c(RecodeLoops loops) {
  // F16C by its CPUID bit: not every compiler's __builtin_cpu_supports knows the name.
  static const bool has = __builtin_cpu_supports("avx2") && [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid returns 0 when the processor lacks the leaf, and then ecx is not looked at.
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
  }();
  return has && (loops == RecodeLoops::kAvx2 || loops == RecodeLoops::kAvx512);
}

}  // namespace

Loop ChooseF16cWidenLoop(Orders orders, RecodeLoops loops) {
  if (!HasF16c(loops)) return nullptr;
  // The choice of width is made once, here; the loop returned makes no further test of the
  // processor.
  return loops == RecodeLoops::kAvx512 ? StreamedLoop<WidenLoops<true>>(orders)
                                       : StreamedLoop<WidenLoops<false>>(orders);
}

Loop ChooseF16cNarrowLoop(Rounding rounding, Orders orders, RecodeLoops loops) {
  if (!HasF16c(loops)) return nullptr;
  return loops == RecodeLoops::kAvx512 ? NarrowLoop<true>(rounding, orders)
                                       : NarrowLoop<false>(rounding, orders);
}

#else

// The same signatures as above, so that callers need no condition of their own and see the null
// they would get on a processor without F16C.
Loop ChooseF16cWidenLoop(Orders, RecodeLoops) {
  return nullptr;
}

Loop ChooseF16cNarrowLoop(Rounding, Orders, RecodeLoops) {
  return nullptr;
}

#endif

}  // namespace kelvarin::recode
