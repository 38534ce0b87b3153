// VAX F with binary32 and VAX G with binary64 in vectors of 256 bits (AVX2) or 512 (AVX-512):
// one loop of each direction written over the lanes of a vector, compiled once for each set.
// VAX words are the IEEE partner's plus two exponent fields, in the reverse order of 16-bit
// words: for an everyday number a subtraction or an addition and one shuffle.
#include "recode_vax_vector.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "binary_formats.h"
#include "recode_lanes.h"
#include "recode_vax.h"

namespace kelvarin::recode {

#ifdef KELVARIN_RECODE_LANES

namespace {

using lanes::BeforeStreamed;
using lanes::KindCounts;
using lanes::MaskTally;

// The bytes of a 128-bit lane in the order of VAX's 16-bit words, most significant first, for
// 4- and 8-byte words loaded as little-endian ones; and in the reverse order of each word.
inline __m128i VaxWordOrder(std::size_t size) {
  return size == 4 ? _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13)
                   : _mm_setr_epi8(6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10, 11, 8, 9);
}
inline __m128i ReversedOrder(std::size_t size) {
  return size == 4 ? _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12)
                   : _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
}

namespace avx2 {

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif

// The lanes of 32 or 64 bits of a 256-bit vector; the masks are vectors, all ones in a lane of
// the condition. The comparisons are signed: every word compared is below 2^(bits - 1).
template <typename WordType>
struct Lanes {
  using Word = WordType;
  using V = __m256i;
  using M = __m256i;
  static constexpr std::size_t kLanes = sizeof(V) / sizeof(Word);
  static constexpr bool kWide = sizeof(Word) == 8;

  static V Set(Word w) {
    if constexpr (kWide) {
      return _mm256_set1_epi64x(static_cast<long long>(w));
    } else {
      return _mm256_set1_epi32(static_cast<int>(w));
    }
  }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Load(const std::byte* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  static void Store(std::byte* at, V x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), x); }
  static void Stream(std::byte* at, V x) { _mm256_stream_si256(reinterpret_cast<__m256i*>(at), x); }
  static V Shuffled(V x, __m128i order) {
    return _mm256_shuffle_epi8(x, _mm256_broadcastsi128_si256(order));
  }
  static V VaxWords(V x) { return Shuffled(x, VaxWordOrder(sizeof(Word))); }
  static V ByteSwapped(V x) { return Shuffled(x, ReversedOrder(sizeof(Word))); }

  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Clear(V a, V b) { return _mm256_andnot_si256(b, a); }
  static V Add(V a, V b) { return kWide ? _mm256_add_epi64(a, b) : _mm256_add_epi32(a, b); }
  static V Sub(V a, V b) { return kWide ? _mm256_sub_epi64(a, b) : _mm256_sub_epi32(a, b); }
  template <int kShift>
  static V Right(V x) {
    return kWide ? _mm256_srli_epi64(x, kShift) : _mm256_srli_epi32(x, kShift);
  }
  template <int kShift>
  static V Left(V x) {
    return kWide ? _mm256_slli_epi64(x, kShift) : _mm256_slli_epi32(x, kShift);
  }

  static M Less(V a, V b) { return kWide ? _mm256_cmpgt_epi64(b, a) : _mm256_cmpgt_epi32(b, a); }
  static M Equal(V a, V b) { return kWide ? _mm256_cmpeq_epi64(a, b) : _mm256_cmpeq_epi32(a, b); }
  static M Not(M m) { return _mm256_xor_si256(m, _mm256_set1_epi32(-1)); }
  static M NotLess(V a, V b) { return Not(Less(a, b)); }
  static M Test(V a, V b) { return Not(Equal(And(a, b), Zero())); }
  // a < low or a >= high.
  static M Outside(V a, Word low, Word high) {
    return Or(Less(a, Set(low)), Less(Set(high - 1), a));
  }
  static M MAnd(M m, M n) { return _mm256_and_si256(m, n); }
  static M MClear(M m, M n) { return _mm256_andnot_si256(n, m); }
  static V Select(M m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
  static bool Any(M m) { return _mm256_testz_si256(m, m) == 0; }
  static std::uint32_t Bits(M m) {
    return static_cast<std::uint32_t>(kWide ? _mm256_movemask_pd(_mm256_castsi256_pd(m))
                                            : _mm256_movemask_ps(_mm256_castsi256_ps(m)));
  }
};

#include "recode_vax_vector_loops.h"

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace avx2

namespace avx512 {

#ifdef __clang__
#pragma clang attribute push(                                                      \
    __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,avx512cd,popcnt"))), \
    apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512bw,avx512dq,avx512cd,popcnt")
#endif

// The lanes of 32 or 64 bits of a 512-bit vector, with mask registers for the conditions.
template <typename WordType>
struct Lanes {
  using Word = WordType;
  using V = __m512i;
  static constexpr bool kWide = sizeof(Word) == 8;
  using M = std::conditional_t<kWide, __mmask8, __mmask16>;
  static constexpr std::size_t kLanes = sizeof(V) / sizeof(Word);
  // The zero-masked forms with every lane kept: GCC 12 warns of the plain ones' undefined start.
  static constexpr M kAll = static_cast<M>(~0u);
  static constexpr __mmask16 kAllWords = 0xFFFF;

  static V Set(Word w) {
    if constexpr (kWide) {
      return _mm512_set1_epi64(static_cast<long long>(w));
    } else {
      return _mm512_set1_epi32(static_cast<int>(w));
    }
  }
  static V Zero() { return _mm512_setzero_si512(); }
  static V Load(const std::byte* at) { return _mm512_loadu_si512(at); }
  static void Store(std::byte* at, V x) { _mm512_storeu_si512(at, x); }
  static void Stream(std::byte* at, V x) { _mm512_stream_si512(reinterpret_cast<__m512i*>(at), x); }
  static V Shuffled(V x, __m128i order) {
    return _mm512_shuffle_epi8(x, _mm512_maskz_broadcast_i32x4(kAllWords, order));
  }
  static V VaxWords(V x) {
    if constexpr (kWide) {
      return Shuffled(x, VaxWordOrder(sizeof(Word)));
    } else {
      return _mm512_maskz_rol_epi32(kAllWords, x, 16);
    }
  }
  static V ByteSwapped(V x) { return Shuffled(x, ReversedOrder(sizeof(Word))); }

  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  static V Clear(V a, V b) { return _mm512_maskz_andnot_epi32(kAllWords, b, a); }
  static V Add(V a, V b) { return kWide ? _mm512_add_epi64(a, b) : _mm512_add_epi32(a, b); }
  static V Sub(V a, V b) { return kWide ? _mm512_sub_epi64(a, b) : _mm512_sub_epi32(a, b); }
  template <int kShift>
  static V Right(V x) {
    if constexpr (kWide) {
      return _mm512_maskz_srli_epi64(kAll, x, kShift);
    } else {
      return _mm512_maskz_srli_epi32(kAll, x, kShift);
    }
  }
  template <int kShift>
  static V Left(V x) {
    if constexpr (kWide) {
      return _mm512_maskz_slli_epi64(kAll, x, kShift);
    } else {
      return _mm512_maskz_slli_epi32(kAll, x, kShift);
    }
  }

  static M Less(V a, V b) {
    if constexpr (kWide) {
      return _mm512_cmplt_epu64_mask(a, b);
    } else {
      return _mm512_cmplt_epu32_mask(a, b);
    }
  }
  static M NotLess(V a, V b) {
    if constexpr (kWide) {
      return _mm512_cmpge_epu64_mask(a, b);
    } else {
      return _mm512_cmpge_epu32_mask(a, b);
    }
  }
  static M Equal(V a, V b) {
    if constexpr (kWide) {
      return _mm512_cmpeq_epi64_mask(a, b);
    } else {
      return _mm512_cmpeq_epi32_mask(a, b);
    }
  }
  static M Test(V a, V b) {
    if constexpr (kWide) {
      return _mm512_test_epi64_mask(a, b);
    } else {
      return _mm512_test_epi32_mask(a, b);
    }
  }
  // a < low or a >= high, in one comparison: below low, a - low wraps around.
  static M Outside(V a, Word low, Word high) { return NotLess(Sub(a, Set(low)), Set(high - low)); }
  static M MAnd(M m, M n) { return static_cast<M>(m & n); }
  static M MClear(M m, M n) { return static_cast<M>(m & ~n); }
  static V Select(M m, V a, V b) {
    if constexpr (kWide) {
      return _mm512_mask_blend_epi64(m, b, a);
    } else {
      return _mm512_mask_blend_epi32(m, b, a);
    }
  }
  static bool Any(M m) { return m != 0; }
  static std::uint32_t Bits(M m) { return m; }
};

#include "recode_vax_vector_loops.h"

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace avx512

}  // namespace

Loop ChooseVaxVectorLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         RecodeLoops loops) {
  if (loops == RecodeLoops::kAvx512) return avx512::ChooseLoop(from, to, rounding, orders);
  if (loops == RecodeLoops::kAvx2) return avx2::ChooseLoop(from, to, rounding, orders);
  return nullptr;
}

#else

Loop ChooseVaxVectorLoop(ArrayFormat, ArrayFormat, Rounding, Orders, RecodeLoops) {
  return nullptr;
}

#endif

}  // namespace kelvarin::recode
