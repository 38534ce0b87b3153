// Whole arrays of System/360 long patterns and binary64 values in the processor's byte order:
// two cases of Recode, kept for their callers.
#pragma once

#include <cstdint>
#include <span>

namespace kelvarin {

// Each element gives the same bits as one CExtReal per element: SetHfp64 then GetDouble, or
// SetDouble then GetHfp64 (truncation, zero and the out-of-range rules included). The arrays
// must have the same length and must not overlap.
void DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values);
void Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns);

// Hfp64FromDoubles on the loop for any processor (RecodePortable). The same bits.
void Hfp64FromDoublesPortable(std::span<const double> values, std::span<std::uint64_t> patterns);

}  // namespace kelvarin
