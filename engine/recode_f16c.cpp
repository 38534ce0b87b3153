// binary16 with binary32 on VCVTPH2PS and VCVTPS2PH, eight elements at a time, and the flags
// worked out in the same vectors from the source, the result and the result widened back.
//
// The instructions round as the formats do (to nearest with ties to even, or toward zero, as the
// immediate says, whatever MXCSR's rounding; overflow toward zero to the largest finite
// magnitude) and keep a NaN's sign and the top bits of its fraction. A NaN's quiet bit is set in
// the vectors whatever the processor gives, so that the results are the engine's by
// construction. Both assume MXCSR's DAZ and FTZ clear, as every conversion of the engine does.
#include "recode_f16c.h"

#include <algorithm>
#include <cstdint>

#include "recode_half.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define KELVARIN_RECODE_F16C 1
#endif

namespace kelvarin::recode {

#ifdef KELVARIN_RECODE_F16C

namespace {

constexpr int kLanes = 8;
constexpr std::uint32_t kMagnitude16 = Binary16::kExponentMask | Binary16::kFractionMask;
constexpr std::size_t kGroups = std::size(Tally<>{}.groups);

// The counts of a run in vectors of lanes, as Tally keeps them in words.
struct VectorTally {
  __m256i groups[kGroups];
  __m256i lost;
};

[[gnu::target("avx2,f16c")]] inline void Clear(VectorTally& t) {
  for (__m256i& g : t.groups) g = _mm256_setzero_si256();
  t.lost = _mm256_setzero_si256();
}

[[gnu::target("avx2,f16c")]] inline void Add(VectorTally& t, __m256i flags) {
  const __m256i ones = _mm256_set1_epi32(static_cast<int>(Tally<>::kByteOnes));
  for (std::size_t g = 0; g < kGroups; ++g) {
    t.groups[g] = _mm256_add_epi32(
        t.groups[g], _mm256_and_si256(_mm256_srli_epi32(flags, static_cast<int>(g)), ones));
  }
  const __m256i losses = _mm256_and_si256(flags, _mm256_set1_epi32(static_cast<int>(kLosses)));
  t.lost = _mm256_add_epi32(t.lost, _mm256_min_epu32(losses, _mm256_set1_epi32(1)));
}

[[gnu::target("avx2,f16c")]] inline std::uint32_t Sum(__m256i v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(s));
}

// A run's lanes have at most kRun / kLanes elements each, so every byte of their sum stays below
// 256 as Tally's own do.
[[gnu::target("avx2,f16c")]] inline void AddTo(const VectorTally& t, Tally<>& tally) {
  for (std::size_t g = 0; g < kGroups; ++g) tally.groups[g] += Sum(t.groups[g]);
  tally.lost += Sum(t.lost);
}

template <bool kSwap>
[[gnu::target("avx2,f16c")]] inline __m128i Load16(const std::byte* at) {
  __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  if constexpr (kSwap) {
    h = _mm_shuffle_epi8(h, _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
  }
  return h;
}

template <bool kSwap>
[[gnu::target("avx2,f16c")]] inline void Store16(std::byte* at, __m128i h) {
  if constexpr (kSwap) {
    h = _mm_shuffle_epi8(h, _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), h);
}

[[gnu::target("avx2,f16c")]] inline __m256i Swap32(__m256i x) {
  const __m256i order = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                         1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  return _mm256_shuffle_epi8(x, order);
}

template <bool kSwap>
[[gnu::target("avx2,f16c")]] inline __m256i Load32(const std::byte* at) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return kSwap ? Swap32(x) : x;
}

template <bool kSwap>
[[gnu::target("avx2,f16c")]] inline void Store32(std::byte* at, __m256i x) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), kSwap ? Swap32(x) : x);
}

[[gnu::target("avx2,f16c")]] inline __m256i Set(std::uint32_t value) {
  return _mm256_set1_epi32(static_cast<int>(value));
}

// Lanes of `mask` (all ones or zeros) as the Outcome bit given.
[[gnu::target("avx2,f16c")]] inline __m256i FlagOf(__m256i mask, std::uint32_t bit) {
  return _mm256_and_si256(mask, Set(bit));
}

// Signed comparisons suffice: the magnitudes compared are below 2^31.
[[gnu::target("avx2,f16c")]] inline __m256i Above(__m256i a, std::uint32_t b) {
  return _mm256_cmpgt_epi32(a, Set(b));
}

[[gnu::target("avx2,f16c")]] inline __m256i Equal(__m256i a, std::uint32_t b) {
  return _mm256_cmpeq_epi32(a, Set(b));
}

// A NaN widened from binary16 or narrowed from binary32 is quiet: the quiet bit of the lanes'
// format set in every NaN lane of the magnitudes given.
[[gnu::target("avx2,f16c")]] inline __m256i Quieted(__m256i result, __m256i magnitude,
                                                    std::uint32_t infinity,
                                                    std::uint32_t quietBit) {
  return _mm256_or_si256(result, FlagOf(Above(magnitude, infinity), quietBit));
}

template <bool kSwapIn, bool kSwapOut>
[[gnu::target("avx2,f16c")]] void F16cWiden(const std::byte* in, std::byte* out,
                                            std::size_t elements, RecodeCounts* counts) {
  using formats::Binary32;
  while (elements >= kLanes) {
    const std::size_t run = std::min(elements, kRun) / kLanes * kLanes;
    Tally<> tally;
    VectorTally vectors;
    Clear(vectors);
    for (std::size_t i = 0; i < run; i += kLanes) {
      const __m128i narrow = Load16<kSwapIn>(in + 2 * i);
      const __m256i h = _mm256_cvtepu16_epi32(narrow);
      const __m256i magnitude = _mm256_and_si256(h, Set(kMagnitude16));
      __m256i x = _mm256_castps_si256(_mm256_cvtph_ps(narrow));
      x = Quieted(x, magnitude, Binary16::kExponentMask, Binary32::kQuietBit);
      const __m256i quiet =
          Equal(_mm256_and_si256(h, Set(Binary16::kQuietBit)), Binary16::kQuietBit);
      const __m256i signalling =
          _mm256_andnot_si256(quiet, Above(magnitude, Binary16::kExponentMask));
      Add(vectors, FlagOf(signalling, kNanQuieted));
      Store32<kSwapOut>(out + 4 * i, x);
    }
    AddTo(vectors, tally);
    // Without counts the flags are worked out all the same: the instructions dominate.
    if (counts != nullptr) tally.AddTo(*counts, run);
    in += 2 * run;
    out += 4 * run;
    elements -= run;
  }
  PortableLoop<WidenKernel<Binary16>, kSwapIn, kSwapOut>(in, out, elements, counts);
}

template <Rounding kRounding, bool kSwapIn, bool kSwapOut>
[[gnu::target("avx2,f16c")]] void F16cNarrow(const std::byte* in, std::byte* out,
                                             std::size_t elements, RecodeCounts* counts) {
  using formats::Binary32;
  constexpr int kImmediate =
      kRounding == Rounding::kNearest ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_ZERO;
  // binary16's largest finite magnitude is below 2^16: from there on toward zero overflows.
  constexpr std::uint32_t kTwoTo16 = (Binary32::kBias + 16) << Binary32::kFractionBits;
  while (elements >= kLanes) {
    const std::size_t run = std::min(elements, kRun) / kLanes * kLanes;
    Tally<> tally;
    VectorTally vectors;
    Clear(vectors);
    for (std::size_t i = 0; i < run; i += kLanes) {
      const __m256i x = Load32<kSwapIn>(in + 4 * i);
      const __m256i a = _mm256_and_si256(x, Set(~Binary32::kSignMask));
      const __m256i rounded16 =
          _mm256_cvtepu16_epi32(_mm256_cvtps_ph(_mm256_castsi256_ps(x), kImmediate));
      const __m256i h = Quieted(rounded16, a, Binary32::kExponentMask, Binary16::kQuietBit);
      const __m256i hm = _mm256_and_si256(h, Set(kMagnitude16));
      // The lanes' low halves, in order.
      const __m128i narrow = _mm256_castsi256_si128(_mm256_permute4x64_epi64(
          _mm256_packus_epi32(h, _mm256_setzero_si256()), _MM_SHUFFLE(3, 1, 2, 0)));
      const __m256i back =
          _mm256_and_si256(_mm256_castps_si256(_mm256_cvtph_ps(narrow)), Set(~Binary32::kSignMask));
      const __m256i number =
          _mm256_andnot_si256(Equal(a, 0), _mm256_cmpgt_epi32(Set(Binary32::kExponentMask), a));
      const __m256i beyond = kRounding == Rounding::kNearest ? Equal(hm, Binary16::kExponentMask)
                                                             : Above(a, kTwoTo16 - 1);
      const __m256i overflow = _mm256_and_si256(number, beyond);
      const __m256i toZero = _mm256_and_si256(number, Equal(hm, 0));
      const __m256i inexact = _mm256_xor_si256(_mm256_cmpeq_epi32(back, a), Set(~0u));
      const __m256i rounded =
          _mm256_andnot_si256(_mm256_or_si256(overflow, toZero), _mm256_and_si256(number, inexact));
      const __m256i subnormal =
          _mm256_and_si256(rounded, _mm256_cmpgt_epi32(Set(Binary16::kHiddenBit), hm));
      const __m256i nan = Above(a, Binary32::kExponentMask);
      const __m256i signalling = _mm256_andnot_si256(
          Equal(_mm256_and_si256(x, Set(Binary32::kQuietBit)), Binary32::kQuietBit), nan);
      const __m256i truncated = _mm256_andnot_si256(
          Equal(_mm256_and_si256(x, Set((1u << Narrowing<Binary16>::kDropped) - 1)), 0), nan);
      const __m256i flags = _mm256_or_si256(
          _mm256_or_si256(
              _mm256_or_si256(FlagOf(overflow, kOverflowed), FlagOf(toZero, kUnderflowedToZero)),
              _mm256_or_si256(FlagOf(rounded, kRounded),
                              FlagOf(subnormal, kUnderflowedToSubnormal))),
          _mm256_or_si256(FlagOf(signalling, kNanQuieted),
                          FlagOf(truncated, kNanPayloadTruncated)));
      Add(vectors, flags);
      Store16<kSwapOut>(out + 2 * i, narrow);
    }
    AddTo(vectors, tally);
    if (counts != nullptr) tally.AddTo(*counts, run);
    in += 4 * run;
    out += 2 * run;
    elements -= run;
  }
  PortableLoop<NarrowKernel<Binary16, kRounding>, kSwapIn, kSwapOut>(in, out, elements, counts);
}

bool HasF16c(RecodeLoops loops) {
  // F16C by its CPUID bit: not every compiler's __builtin_cpu_supports knows the name.
  static const bool has = __builtin_cpu_supports("avx2") && [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
  }();
  return has && (loops == RecodeLoops::kAvx2 || loops == RecodeLoops::kAvx512);
}

template <Rounding kRounding>
Loop NarrowLoop(Orders orders) {
  static constexpr Loop kLoops[2][2] = {
      {&F16cNarrow<kRounding, false, false>, &F16cNarrow<kRounding, false, true>},
      {&F16cNarrow<kRounding, true, false>, &F16cNarrow<kRounding, true, true>}};
  return kLoops[orders.swapIn][orders.swapOut];
}

}  // namespace

Loop ChooseF16cWidenLoop(Orders orders, RecodeLoops loops) {
  static constexpr Loop kLoops[2][2] = {{&F16cWiden<false, false>, &F16cWiden<false, true>},
                                        {&F16cWiden<true, false>, &F16cWiden<true, true>}};
  return HasF16c(loops) ? kLoops[orders.swapIn][orders.swapOut] : nullptr;
}

Loop ChooseF16cNarrowLoop(Rounding rounding, Orders orders, RecodeLoops loops) {
  if (!HasF16c(loops)) return nullptr;
  return rounding == Rounding::kNearest ? NarrowLoop<Rounding::kNearest>(orders)
                                        : NarrowLoop<Rounding::kTruncate>(orders);
}

#else

Loop ChooseF16cWidenLoop(Orders, RecodeLoops) {
  return nullptr;
}

Loop ChooseF16cNarrowLoop(Rounding, Orders, RecodeLoops) {
  return nullptr;
}

#endif

}  // namespace kelvarin::recode
