// The typed array conversions of bulk.h: recodings in the processor's own byte order.
#include <kelvarin/bulk.h>

#include <bit>
#include <cstddef>
#include <span>

namespace kelvarin {

namespace {

// The spans hold numbers as the processor stores them, so both sides of a recoding take this
// order; any other would read each element with its bytes reversed.
constexpr ByteOrder kNative =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;

// Both arrays of the same number of elements, whatever their element sizes.
template <typename From, typename To>
RecodeStatus RecodeTyped(ArrayFormat from, ArrayFormat to, std::span<const From> in,
                         std::span<To> out, Rounding rounding, RecodeCounts* counts,
                         RecodeLoops loops, bool fastest) {
  // Compared in elements before anything is written, so a longer output fails too: 5 patterns into
  // 8 values is refused.
  if (in.size() != out.size()) return RecodeStatus::kOutputTooSmall;
  const RecodeSpec spec{from, kNative, to, kNative, rounding};
  // Views of the caller's own memory, not copies: 3 doubles become 24 bytes, and the results land
  // directly in `out`.
  const std::span<const std::byte> source = std::as_bytes(in);
  const std::span<std::byte> target = std::as_writable_bytes(out);
  // No counts asked for: the loops that leave them out.
  if (counts == nullptr) {
    // `loops` counts only when `fastest` is false.
    return fastest ? Recode(spec, source, target) : RecodeOn(loops, spec, source, target);
  }
  if (fastest) return Recode(spec, source, target, *counts);
  return RecodeOn(loops, spec, source, target, *counts);
}

// For callers that leave the choice of loops to Recode: kPortable only fills the parameter, since
// `fastest` is true.
template <typename From, typename To>
RecodeStatus RecodeTyped(ArrayFormat from, ArrayFormat to, std::span<const From> in,
                         std::span<To> out, Rounding rounding, RecodeCounts* counts) {
  return RecodeTyped(from, to, in, out, rounding, counts, RecodeLoops::kPortable, true);
}

}  // namespace

// Equal widths do not mean equal ranges: a short pattern reaches almost 2^252, a float stays below
// 2^128.
RecodeStatus FloatsFromHfpShort(std::span<const std::uint32_t> patterns, std::span<float> values,
                                Rounding rounding, RecodeCounts* counts) {
  return RecodeTyped(ArrayFormat::kHfpShort, ArrayFormat::kBinary32, patterns, values, rounding,
                     counts);
}

// Rounding matters here even in range: 1.0 has the first hexadecimal digit 1, whose three leading
// zero bits leave 21 of the 24 fraction bits for a 24-bit significand.
RecodeStatus HfpShortFromFloats(std::span<const float> values, std::span<std::uint32_t> patterns,
                                Rounding rounding, RecodeCounts* counts) {
  return RecodeTyped(ArrayFormat::kBinary32, ArrayFormat::kHfpShort, values, patterns, rounding,
                     counts);
}

// A long fraction carries up to 56 significant bits and a double 53, so `rounding` settles up to
// three of them.
RecodeStatus DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values,
                              Rounding rounding, RecodeCounts* counts) {
  return RecodeTyped(ArrayFormat::kHfpLong, ArrayFormat::kBinary64, patterns, values, rounding,
                     counts);
}

// A normalized long fraction keeps at least 53 significant bits, enough for a whole double, so a
// value within the format's normalized range loses nothing.
RecodeStatus Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns,
                              Rounding rounding, RecodeCounts* counts) {
  return RecodeTyped(ArrayFormat::kBinary64, ArrayFormat::kHfpLong, values, patterns, rounding,
                     counts);
}

// Passing false for `fastest` is what makes kPortable take effect; the null counts select the
// loops without counting.
RecodeStatus Hfp64FromDoublesPortable(std::span<const double> values,
                                      std::span<std::uint64_t> patterns) {
  return RecodeTyped(ArrayFormat::kBinary64, ArrayFormat::kHfpLong, values, patterns,
                     Rounding::kTruncate, nullptr, RecodeLoops::kPortable, false);
}

}  // namespace kelvarin
