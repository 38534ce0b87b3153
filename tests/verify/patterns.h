// Patterns for verify's sweeps: counter-based randomness, random patterns weighted toward the
// points where conversions change, and tables of edges.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvarin {

namespace verify {

// Counter-based randomness: item i of a sweep draws the same numbers whatever thread runs it.
class ItemRandom {
 public:
  ItemRandom(std::uint64_t seed, std::uint64_t stream, std::uint64_t item)
      : m_state(Mix(seed ^ Mix(stream + 1)) + item * UINT64_C(0x9E3779B97F4A7C15)) {}
  std::uint64_t Next() { return Mix(m_state += UINT64_C(0x9E3779B97F4A7C15)); }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }

 private:
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
  }
  std::uint64_t m_state;
};

// Random patterns of each format near the points where a conversion rounds, clamps or changes
// form (the binary32 ones and short ones in the low 32 bits).
std::uint64_t RandomBinary64(ItemRandom& rng);
std::uint64_t RandomBinary32(ItemRandom& rng);
std::uint64_t RandomHfpLong(ItemRandom& rng);
std::uint64_t RandomHfpShort(ItemRandom& rng);

// Every exponent field, or every characteristic, with fractions that matter, both signs.
std::vector<std::uint64_t> EdgeBinary64();
std::vector<std::uint64_t> EdgeBinary32();
std::vector<std::uint64_t> EdgeHfpLong();
std::vector<std::uint64_t> EdgeHfpShort();

}  // namespace verify

}  // namespace kelvarin
