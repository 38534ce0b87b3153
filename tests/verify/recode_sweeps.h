// verify's sweeps of Recode: every element in both roundings against the reference model, and
// in truncation against CExtReal; the generic path, and the vectorized and the portable loop
// also against it; every pair of byte orders; the counts of each chunk against the kinds the
// model finds.
#pragma once

#include <cstdint>
#include <vector>

#include <kelvarin/recode.h>
#include "sweep.h"

namespace kelvarin {

namespace verify {

struct RecodeSweep {
  const char* name;  // the source's and target's sweep names: "short-single"
  ArrayFormat from;
  ArrayFormat to;
};

// hfp-short to binary32 and back, and every pair with a 64-bit side.
const std::vector<RecodeSweep>& RecodeSweeps();

// How many items a sweep has: every stride-th of the 2^32 patterns for the pairs of 32-bit
// formats, otherwise the source format's edges and `count` random patterns.
std::uint64_t RecodeSweepItems(const RecodeSweep& sweep, std::uint64_t stride, std::uint64_t count);

SweepResult RunRecodeSweep(const RecodeSweep& sweep, std::uint64_t stride, std::uint64_t count,
                           std::uint64_t seed, unsigned threads, Progress& progress);

}  // namespace verify

}  // namespace kelvarin
