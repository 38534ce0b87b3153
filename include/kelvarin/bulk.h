// Typed arrays of the common pairs in the processor's own byte order: System/360 patterns as
// unsigned integers of their register image, IEEE values as float and double. Each is a case of
// Recode and returns its status; the arrays must hold the same number of elements and must not
// overlap. Without `counts` nothing is counted, by Recode's faster loops.
#pragma once

#include <cstdint>
#include <span>

#include <kelvarin/recode.h>

namespace kelvarin {

// System/360 short and binary32, the pair of seismic data.
[[nodiscard]] RecodeStatus FloatsFromHfpShort(std::span<const std::uint32_t> patterns,
                                              std::span<float> values,
                                              Rounding rounding = Rounding::kTruncate,
                                              RecodeCounts* counts = nullptr);
[[nodiscard]] RecodeStatus HfpShortFromFloats(std::span<const float> values,
                                              std::span<std::uint32_t> patterns,
                                              Rounding rounding = Rounding::kTruncate,
                                              RecodeCounts* counts = nullptr);

// System/360 long and binary64. With the default rounding each element gives the same bits as
// one CExtReal per element: SetHfp64 then GetDouble, or SetDouble then GetHfp64 (truncation,
// zero and the out-of-range rules included).
[[nodiscard]] RecodeStatus DoublesFromHfp64(std::span<const std::uint64_t> patterns,
                                            std::span<double> values,
                                            Rounding rounding = Rounding::kTruncate,
                                            RecodeCounts* counts = nullptr);
[[nodiscard]] RecodeStatus Hfp64FromDoubles(std::span<const double> values,
                                            std::span<std::uint64_t> patterns,
                                            Rounding rounding = Rounding::kTruncate,
                                            RecodeCounts* counts = nullptr);

// Hfp64FromDoubles on the loop for any processor (RecodePortable). The same bits.
[[nodiscard]] RecodeStatus Hfp64FromDoublesPortable(std::span<const double> values,
                                                    std::span<std::uint64_t> patterns);

}  // namespace kelvarin
