// Mixed bit patterns and input texts for the benchmarks, drawn with fixed seeds.
#pragma once

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "patterns/patterns.h"

namespace kelvarin {

namespace bench {

using patterns::MixedDoublePatterns;
using patterns::MixedHfpPatterns;
using patterns::MixedHfpShortPatterns;
using patterns::MixedSinglePatterns;

inline std::vector<double> AsDoubles(const std::vector<std::uint64_t>& patterns) {
  std::vector<double> values(patterns.size());
  for (std::size_t i = 0; i < patterns.size(); ++i) values[i] = std::bit_cast<double>(patterns[i]);
  return values;
}

}  // namespace bench

}  // namespace kelvarin
