// Whole arrays of bit patterns converted from one format to another, with the byte
// order of each side handled in the same pass, and counts of what the conversion did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <kelvarin/formats.h>
#include <kelvarin/outcomes.h>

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
  bool saturate = false;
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

// Recode with no counts, for a caller that asks for no summary: the same bits, and the loops
// leave out the work of telling what happened to each element, which is most of their work for
// elements that are not everyday values.
[[nodiscard]] RecodeStatus Recode(const RecodeSpec& spec, std::span<const std::byte> in,
                                  std::span<std::byte> out);

// Recode in up to `threads` threads, each converting its own share of the elements: the same
// bits, counts and statuses as Recode. Arrays too small to repay the start of a thread go to
// fewer threads; 0 or 1 thread converts in the calling thread.
[[nodiscard]] RecodeStatus Recode(const RecodeSpec& spec, std::span<const std::byte> in,
                                  std::span<std::byte> out, RecodeCounts& counts, unsigned threads);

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

// RecodeOn with no counts.
[[nodiscard]] RecodeStatus RecodeOn(RecodeLoops loops, const RecodeSpec& spec,
                                    std::span<const std::byte> in, std::span<std::byte> out);

// Whether RecodeOn these loops runs code of their own for the recoding (a kernel, or the moves of
// a format to itself) rather than the generic path: the checks run each distinct path once.
bool RecodesOnKernel(RecodeLoops loops, const RecodeSpec& spec);

// RecodeOn the generic path: for the tests and checks of the kernels.
[[nodiscard]] RecodeStatus RecodeGeneric(const RecodeSpec& spec, std::span<const std::byte> in,
                                         std::span<std::byte> out, RecodeCounts& counts);

// RecodeOn the portable loops.
[[nodiscard]] RecodeStatus RecodePortable(const RecodeSpec& spec, std::span<const std::byte> in,
                                          std::span<std::byte> out, RecodeCounts& counts);

}  // namespace kelvarin
