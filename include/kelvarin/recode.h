// Whole arrays of bit patterns converted from one of the four formats to another, with the byte
// order of each side handled in the same pass, and counts of what the conversion did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <kelvarin/formats.h>

namespace kelvarin {

enum class Rounding {
  kTruncate,  // each element exactly as CExtReal loads and writes it
  kNearest,   // the exact value of each element rounded once to the target, ties to even
};

// The names of the roundings as files' users spell them, in the order of the enumeration.
inline constexpr std::array<const char*, 2> kRoundingNames{"truncate", "nearest"};

constexpr const char* RoundingName(Rounding rounding) {
  return kRoundingNames[static_cast<std::size_t>(rounding)];
}

struct RecodeSpec {
  ArrayFormat from = ArrayFormat::kHfpShort;
  ByteOrder fromOrder = ByteOrder::kBig;
  ArrayFormat to = ArrayFormat::kBinary32;
  ByteOrder toOrder = ByteOrder::kLittle;
  Rounding rounding = Rounding::kTruncate;
};

// What happened to the elements. An element counts under every kind that applies to it (an
// unnormalized input that was also rounded counts under both); `exact` counts the elements whose
// result stands for the same value as the source (the same number with its sign, the same
// infinity, a NaN with its whole payload and quietness).
//
// Values are those the patterns stand for by their formats: a System/360 pattern with
// characteristic 0 stands for a number that is not 0 unless its fraction is 0, although Kelvarin
// reads it as zero. `exact` is the complement of the kinds that lose something (rounded,
// overflowed, underflowedToZero, nanAsLargest, nanQuieted, nanPayloadTruncated, zeroSignDropped,
// characteristicZeroRead); underflowedToSubnormal is a part of rounded, and
// characteristicZeroWritten and unnormalized only describe a pattern. With the same format on
// both sides only the bytes move: every element counts as exact and under no other kind.
struct RecodeCounts {
  std::uint64_t elements = 0;
  std::uint64_t exact = 0;
  // A number that is not 0, as read, written as a number that is not 0 and of another value, the
  // largest System/360 magnitudes of an overflow excepted (truncated or rounded).
  std::uint64_t rounded = 0;
  // A number written as an infinity, or as the largest System/360 magnitude because its
  // magnitude, or its magnitude rounded, is 2^252 or more; an infinity written to System/360.
  std::uint64_t overflowed = 0;
  // A number that is not 0, as read, written as zero: too small for the target.
  std::uint64_t underflowedToZero = 0;
  // A rounded element whose result is an IEEE subnormal.
  std::uint64_t underflowedToSubnormal = 0;
  // A System/360 result with characteristic 0 and a fraction that is not 0 (a magnitude from
  // 2^-260 up to 2^-256), which Kelvarin reads back as zero.
  std::uint64_t characteristicZeroWritten = 0;
  std::uint64_t nanAsLargest = 0;  // a NaN written as the largest System/360 magnitude
  std::uint64_t nanQuieted = 0;    // a signalling NaN written as a quiet NaN
  // A NaN written as a NaN without some of its payload: binary64 to binary32 keeps the top 23
  // fraction bits.
  std::uint64_t nanPayloadTruncated = 0;
  // -0 written to System/360, or a System/360 zero with the sign bit set (fraction 0) written to
  // another format: the result is +0.
  std::uint64_t zeroSignDropped = 0;
  // A System/360 input with characteristic 0 and a fraction that is not 0, read as zero.
  std::uint64_t characteristicZeroRead = 0;
  // A System/360 input whose first hexadecimal digit is 0 (fraction not 0).
  std::uint64_t unnormalized = 0;

  RecodeCounts& operator+=(const RecodeCounts& other);
};

// Why Recode converted nothing: a caller's fault in the arrays it gave.
enum class RecodeStatus {
  kDone,
  kPartialElement,    // `in` does not hold a whole number of elements
  kOutputTooSmall,    // `out` holds fewer elements than `in`
  kOverlap,           // `in` and `out` overlap otherwise than as the same bytes
  kLoopsUnavailable,  // RecodeOn: the loops asked for do not run on this processor
};

// What a status means, in words for a message.
const char* StatusText(RecodeStatus status);

// Converts in.size() / ElementSize(spec.from) elements from `in` into `out`, which holds as many
// elements of spec.to (at least: the rest of a larger `out` is left as it is); `in` must be a
// whole number of elements. `in` and `out` may be the same bytes when the two formats have the
// same size, otherwise they must not overlap. Adds to `counts`. Arrays that break these rules are
// left as they are, and the status says which rule.
[[nodiscard]] RecodeStatus Recode(const RecodeSpec& spec, std::span<const std::byte> in,
                                  std::span<std::byte> out, RecodeCounts& counts);

// The loops that recode: the generic path, which takes every pair of formats through their
// exact values, one element at a time; the kernels of the pairs that have them, for any
// processor and compiled for vector extensions of x86-64 (a pair without a kernel takes the
// generic path on these too). Recode runs the last of them that the processor has; every one
// gives the same bits and counts.
enum class RecodeLoops { kGeneric, kPortable, kAvx2, kAvx512 };
inline constexpr std::array<const char*, 4> kRecodeLoopsNames{"generic", "portable", "avx2",
                                                              "avx512"};
inline constexpr std::array<RecodeLoops, 4> kAllRecodeLoops{
    RecodeLoops::kGeneric, RecodeLoops::kPortable, RecodeLoops::kAvx2, RecodeLoops::kAvx512};

constexpr const char* LoopsName(RecodeLoops loops) {
  return kRecodeLoopsNames[static_cast<std::size_t>(loops)];
}

// Whether this build has the loops and this processor runs them.
bool LoopsRun(RecodeLoops loops);

// Recode on the loops given: for the tests and benchmarks that compare them.
[[nodiscard]] RecodeStatus RecodeOn(RecodeLoops loops, const RecodeSpec& spec,
                                    std::span<const std::byte> in, std::span<std::byte> out,
                                    RecodeCounts& counts);

// RecodeOn the generic path: for the tests and checks of the kernels.
[[nodiscard]] RecodeStatus RecodeGeneric(const RecodeSpec& spec, std::span<const std::byte> in,
                                         std::span<std::byte> out, RecodeCounts& counts);

// RecodeOn the portable loops.
[[nodiscard]] RecodeStatus RecodePortable(const RecodeSpec& spec, std::span<const std::byte> in,
                                          std::span<std::byte> out, RecodeCounts& counts);

}  // namespace kelvarin
