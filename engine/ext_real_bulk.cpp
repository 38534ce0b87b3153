// Array conversions between System/360 long patterns and binary64, without a working value.
#include <array>
#include <bit>

#include "binary_formats.h"
#include "bulk.h"

using formats::Binary64;
using formats::HfpLong;

namespace {

// Both formats keep the sign in the top bit, where it stays.
static_assert(Binary64::kSignMask == HfpLong::kSignMask);

// All ones for true, all zeros for false: results are selected with masks, since the compiler
// turns conditional expressions into branches here.
constexpr std::uint64_t Mask(bool condition) {
  return 0 - static_cast<std::uint64_t>(condition);
}

template <bool kVector>
std::uint64_t Times2ToThe(std::uint64_t value, int exponent) {
  static constexpr std::uint64_t kPowers[HfpLong::kDigitBits] = {1, 2, 4, 8};
  return kVector ? value << exponent : value * kPowers[exponent];
}

// The long fraction's bits beyond the 53 of a binary64 significand.
constexpr int kExcessBits = HfpLong::kFractionBits - Binary64::kSignificandBits;

// Indexed by the top kExcessBits bits of a long fraction: the mask that keeps its first 53
// significant bits. As many low bits go as the index has significant bits.
constexpr std::array<std::uint64_t, 1 << kExcessBits> KeepSignificandMasks() {
  std::array<std::uint64_t, 1 << kExcessBits> masks{};
  for (unsigned top = 0; top < masks.size(); ++top) {
    masks[top] = ~((UINT64_C(1) << std::bit_width(top)) - 1);
  }
  return masks;
}

// SetHfp64 and GetDouble fold into one. GetDouble keeps the first 53 significant bits of the
// fraction: at most 3 of its 56 bits, by its leading digit, are dropped first. The integer left
// has at most 53 significant bits and converts to binary64 exactly, and the power of 16 is then
// added to the exponent field, which stays within 715 to 1274 for every characteristic; nothing
// rounds, so the rounding mode does not matter.
std::uint64_t DoubleBitsFromHfp64(std::uint64_t pattern) {
  static constexpr auto kKeepSignificand = KeepSignificandMasks();
  const std::uint64_t characteristic = HfpLong::Characteristic(pattern);
  const std::uint64_t fraction = HfpLong::Fraction(pattern);
  const bool zero = characteristic == 0 || fraction == 0;
  const std::uint64_t kept =
      fraction & kKeepSignificand[fraction >> (HfpLong::kFractionBits - kExcessBits)];
  const auto magnitude =
      std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int64_t>(kept)));

  // Value = kept x 2^(4 x (characteristic - 64) - 56).
  const std::uint64_t scale = (HfpLong::kDigitBits * characteristic -
                               HfpLong::kDigitBits * HfpLong::kBias - HfpLong::kFractionBits)
                              << Binary64::kFractionBits;
  const std::uint64_t bits = (pattern & HfpLong::kSignMask) | (magnitude + scale);
  return bits & Mask(!zero);
}

// kVector: for the vectorized loop, which shifts each lane by its own count; the scalar loop
// multiplies by a power of 2 instead, since a shift by a count in a register costs it more.
template <bool kVector>
std::uint64_t Hfp64FromDoubleBits(std::uint64_t p) {
  const std::uint64_t e = Binary64::Exponent(p);
  const int c = static_cast<int>(e) - Binary64::kBias;
  const std::uint64_t sign = p & Binary64::kSignMask;

  // Outside the range (zeros and subnormals too): as GetHfp64 writes such values.
  const bool nan = e == Binary64::kExponentMax && Binary64::Fraction(p) != 0;
  const std::uint64_t largest = (sign & Mask(!nan)) | HfpLong::kLargestMagnitude;
  const std::uint64_t outside = largest & Mask(c >= HfpLong::kBinaryExponentLimit);
  const std::uint64_t within = Mask(HfpLong::WithinRange(c));

  // Within: c = 4k + r; the 53-bit significand shifted left by r fills the 56-bit fraction with
  // a first hexadecimal digit that is not 0, and the characteristic is k + 1 biased by 64.
  const std::uint64_t significand = Binary64::Fraction(p) | Binary64::kHiddenBit;
  const auto characteristic =
      static_cast<std::uint64_t>((c >> HfpLong::kDigitShift) + 1 + HfpLong::kBias) &
      HfpLong::kCharacteristicMask;
  const std::uint64_t inside = sign | characteristic << HfpLong::kFractionBits |
                               Times2ToThe<kVector>(significand, c & (HfpLong::kDigitBits - 1));
  return (inside & within) | (outside & ~within);
}

}  // namespace

void Hfp64FromDoublesPortable(std::span<const double> values, std::span<std::uint64_t> patterns) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    patterns[i] = Hfp64FromDoubleBits<false>(std::bit_cast<std::uint64_t>(values[i]));
  }
}

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// The same loop, which the compiler vectorizes when it may use AVX2's per-lane shifts; chosen
// at run time, so that the program still runs on any x86-64 processor.
__attribute__((target("avx2"))) void Hfp64FromDoublesAvx2(std::span<const double> values,
                                                          std::span<std::uint64_t> patterns) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    patterns[i] = Hfp64FromDoubleBits<true>(std::bit_cast<std::uint64_t>(values[i]));
  }
}
#endif

}  // namespace

void DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values) {
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    values[i] = std::bit_cast<double>(DoubleBitsFromHfp64(patterns[i]));
  }
}

void Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns) {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    Hfp64FromDoublesAvx2(values, patterns);
    return;
  }
#endif
  Hfp64FromDoublesPortable(values, patterns);
}
