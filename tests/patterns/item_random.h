// Counter-based randomness for the verify programs: item i of a sweep draws the same numbers
// whatever thread runs it and on every build.
#pragma once

#include <cstdint>

namespace kelvarin {

// SplitMix64's finalizer: a bijection of 64-bit words that spreads every input bit.
constexpr std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
  z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
  return z ^ (z >> 31);
}

// Draw k of item i is Mix64(key(i) ^ k x g): each item has a stream of its own. (With a state of
// key + i x g stepped by g, item i + 1 would draw item i's numbers shifted by one.)
class ItemRandom {
 public:
  ItemRandom(std::uint64_t seed, std::uint64_t stream, std::uint64_t item)
      : m_key(Mix64(Mix64(seed ^ Mix64(stream + 1)) + item)) {}
  std::uint64_t Next() { return Mix64(m_key ^ (++m_count * kGolden)); }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // A number from low to high, both included.
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low) + 1));
  }
  long long LongBetween(long long low, long long high) {
    return low + static_cast<long long>(Below(static_cast<std::uint64_t>(high - low) + 1));
  }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }

 private:
  static constexpr std::uint64_t kGolden = UINT64_C(0x9E3779B97F4A7C15);
  std::uint64_t m_key;
  std::uint64_t m_count = 0;
};

}  // namespace kelvarin
