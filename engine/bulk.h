// Whole arrays of System/360 long patterns and binary64 values, converted in one pass.
#pragma once

#include <cstdint>
#include <span>

// Each element gives the same bits as one CExtReal per element: SetHfp64 then GetDouble, or
// SetDouble then GetHfp64 (truncation, zero and the out-of-range rules included). The arrays
// must have the same length and must not overlap.
void DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values);
void Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns);

// The loop of Hfp64FromDoubles for any processor; Hfp64FromDoubles takes a vectorized one where
// the processor has it. Both give the same bits.
void Hfp64FromDoublesPortable(std::span<const double> values, std::span<std::uint64_t> patterns);
