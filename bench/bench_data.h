// Mixed bit patterns and input texts for the benchmarks, drawn with fixed seeds.
#pragma once

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kelvarin {

namespace bench {

// binary64 patterns: mostly values within the long format's range, some zeros, subnormals,
// out-of-range magnitudes, infinities and NaNs.
inline std::vector<std::uint64_t> MixedDoublePatterns(std::size_t count) {
  std::mt19937_64 rng(20261220);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::uint64_t> exponent(1023 - 250, 1023 + 240);
  std::vector<std::uint64_t> patterns(count);
  for (auto& p : patterns) {
    const std::uint64_t bits = rng();
    const int kind = pick(rng);
    const std::uint64_t sign = bits & (UINT64_C(1) << 63);
    const std::uint64_t fraction = bits & UINT64_C(0x000FFFFFFFFFFFFF);
    if (kind < 88) {
      p = sign | exponent(rng) << 52 | fraction;
    } else if (kind < 91) {
      p = sign;  // zero
    } else if (kind < 94) {
      p = sign | fraction;  // subnormal
    } else if (kind < 97) {
      p = bits;  // any exponent
    } else {
      p = sign | UINT64_C(0x7FF) << 52 | (kind == 99 ? fraction : 0);  // infinity or NaN
    }
  }
  return patterns;
}

// System/360 long patterns: mostly normalized, some unnormalized and some with characteristic 0.
inline std::vector<std::uint64_t> MixedHfpPatterns(std::size_t count) {
  std::mt19937_64 rng(360);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<std::uint64_t> patterns(count);
  for (auto& p : patterns) {
    std::uint64_t bits = rng();
    const int kind = pick(rng);
    if (kind < 90) {
      bits |= UINT64_C(1) << 52;  // first hexadecimal digit not 0
      if ((bits & UINT64_C(0x7F) << 56) == 0) bits |= UINT64_C(0x41) << 56;
    } else if (kind < 95) {
      bits &= ~(UINT64_C(0xFF) << 48);  // two leading zero digits
    } else {
      bits &= ~(UINT64_C(0x7F) << 56);  // characteristic 0
    }
    p = bits;
  }
  return patterns;
}

// binary32 patterns: mostly normal values, some zeros, subnormals, infinities and NaNs.
inline std::vector<std::uint32_t> MixedSinglePatterns(std::size_t count) {
  std::mt19937 rng(32);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::uint32_t> exponent(1, 254);
  std::vector<std::uint32_t> patterns(count);
  for (auto& p : patterns) {
    const auto bits = static_cast<std::uint32_t>(rng());
    const int kind = pick(rng);
    const std::uint32_t sign = bits & 0x80000000;
    const std::uint32_t fraction = bits & 0x007FFFFF;
    if (kind < 90) {
      p = sign | exponent(rng) << 23 | fraction;
    } else if (kind < 93) {
      p = sign;  // zero
    } else if (kind < 97) {
      p = sign | fraction;  // subnormal
    } else {
      p = sign | 0x7F800000 | (kind == 99 ? fraction : 0);  // infinity or NaN
    }
  }
  return patterns;
}

// System/360 short patterns: the high halves of the long ones.
inline std::vector<std::uint32_t> MixedHfpShortPatterns(std::size_t count) {
  std::vector<std::uint32_t> patterns;
  for (const std::uint64_t p : MixedHfpPatterns(count)) {
    patterns.push_back(static_cast<std::uint32_t>(p >> 32));
  }
  return patterns;
}

inline std::vector<double> AsDoubles(const std::vector<std::uint64_t>& patterns) {
  std::vector<double> values(patterns.size());
  for (std::size_t i = 0; i < patterns.size(); ++i) values[i] = std::bit_cast<double>(patterns[i]);
  return values;
}

}  // namespace bench

}  // namespace kelvarin
