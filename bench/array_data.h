// Whole arrays of one format's patterns, in the format's usual byte order, drawn fast enough for
// arrays of 1 GiB (splitmix64, one draw an element): everyday values or uniformly random bits.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <kelvarin/recode.h>
#include "patterns/patterns.h"

namespace kelvarin {

namespace bench {

enum class Values {
  // Normalized numbers of magnitudes from 2^-64 to 2^64, both signs, every leading digit: what
  // a seismic trace or a table of measurements holds.
  kEveryday,
  kRandom,  // any bit pattern: zeros, subnormals, unnormalized, out of range, infinities, NaNs
};

constexpr const char* ValuesName(Values values) {
  return values == Values::kEveryday ? "everyday" : "random";
}

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t operator()() {
    std::uint64_t z = state_ += UINT64_C(0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

using patterns::EverydayPattern;

// Fills `bytes` (a whole number of elements) with patterns of `format` in its usual byte order.
inline void FillArray(std::byte* bytes, std::size_t size, ArrayFormat format, Values values,
                      std::uint64_t seed) {
  SplitMix64 next(seed);
  const bool swap =
      (UsualOrder(format) == ByteOrder::kBig) != (std::endian::native == std::endian::big);
  if (FormatOf(format).oneOrder || (ElementSize(format) != 8 && ElementSize(format) != 4)) {
    // Through the layout, byte by byte: VAX's words, 16-bit elements.
    const ElementLayout& layout = LayoutOf(format, UsualOrder(format));
    const std::size_t n = ElementSize(format);
    for (std::size_t at = 0; at + n <= size; at += n) {
      const std::uint64_t bits = next();
      const std::uint64_t p = values == Values::kRandom ? bits : EverydayPattern(format, bits);
      for (std::size_t j = 0; j < n; ++j)
        bytes[at + j] = static_cast<std::byte>(p >> (8 * layout[j]));
    }
  } else if (ElementSize(format) == 8) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
      const std::uint64_t bits = next();
      std::uint64_t p = values == Values::kRandom ? bits : EverydayPattern(format, bits);
      if (swap) p = __builtin_bswap64(p);
      std::memcpy(bytes + at, &p, 8);
    }
  } else {
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
      const std::uint64_t bits = next();
      auto p = static_cast<std::uint32_t>(
          values == Values::kRandom ? bits : EverydayPattern(format, bits));
      if (swap) p = __builtin_bswap32(p);
      std::memcpy(bytes + at, &p, 4);
    }
  }
}

}  // namespace bench

}  // namespace kelvarin
