// verify's sweeps of every pair of the registry's formats: the public Recode and each loop that
// RecodeOn offers against the reference model's RecodeAny, bytes and counts, in both roundings,
// with and without saturation, in every pair of byte orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "sweep.h"

namespace kelvarin {

namespace verify {

enum class PairReach {
  kEvery,    // every pattern of a source of up to 16 bits, and each result converted back
  kEvery32,  // every stride-th of the 2^32 patterns of a 4-byte source
  kRandom,   // the source's edges and `count` random patterns
};

struct PairSweep {
  std::string name;  // "vax-f:binary32"
  ArrayFormat from;
  ArrayFormat to;
  PairReach reach;
  // RecodeSweeps checks the pair in both roundings already: here only with saturation.
  bool saturatingOnly;
};

// Every ordered pair of two formats of the registry: a source of up to 16 bits to every target,
// every 2^32 patterns of a 4-byte source to every other 4-byte format and to the registry's
// first row (binary64), every other pair by edges and random patterns.
const std::vector<PairSweep>& PairSweeps();

std::uint64_t PairSweepItems(const PairSweep& sweep, std::uint64_t stride, std::uint64_t count);

SweepResult RunPairSweep(const PairSweep& sweep, std::uint64_t stride, std::uint64_t count,
                         std::uint64_t seed, unsigned threads, Progress& progress);

}  // namespace verify

}  // namespace kelvarin
