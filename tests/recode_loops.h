// Recode on each set of loops that this processor runs: the tests and verify's sweeps check
// every one (Recode itself runs the last of them).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/recode.h>

namespace kelvarin {

using Recoder = RecodeStatus (*)(const RecodeSpec&, std::span<const std::byte>,
                                 std::span<std::byte>, RecodeCounts&);
struct NamedRecoder {
  std::string name;
  Recoder recode;
  std::optional<RecodeLoops> loops{};  // those RecodeOn is given; none for Recode itself
};

template <RecodeLoops kLoops>
RecodeStatus RecodeOnLoops(const RecodeSpec& recoding, std::span<const std::byte> in,
                           std::span<std::byte> out, RecodeCounts& counts) {
  return RecodeOn(kLoops, recoding, in, out, counts);
}

// withGeneric false: the kernels' loops alone, which are checked against the generic path.
inline std::vector<NamedRecoder> LoopRecoders(bool withGeneric = true) {
  static constexpr Recoder kOnLoops[] = {
      &RecodeOnLoops<RecodeLoops::kGeneric>, &RecodeOnLoops<RecodeLoops::kPortable>,
      &RecodeOnLoops<RecodeLoops::kAvx2>, &RecodeOnLoops<RecodeLoops::kAvx512>};
  static_assert(std::size(kOnLoops) == kAllRecodeLoops.size());
  std::vector<NamedRecoder> recoders;
  for (const RecodeLoops loops : kAllRecodeLoops) {
    if (LoopsRun(loops) && (withGeneric || loops != RecodeLoops::kGeneric)) {
      recoders.push_back({std::string("the ") + LoopsName(loops) + " loops",
                          kOnLoops[static_cast<std::size_t>(loops)], loops});
    }
  }
  return recoders;
}

// Recode with no counts on each set of the kernels' loops: the same bits as counted.
using UncountedRecoder = RecodeStatus (*)(const RecodeSpec&, std::span<const std::byte>,
                                          std::span<std::byte>);
struct NamedUncountedRecoder {
  std::string name;
  UncountedRecoder recode;
};

template <RecodeLoops kLoops>
RecodeStatus RecodeOnLoopsUncounted(const RecodeSpec& recoding, std::span<const std::byte> in,
                                    std::span<std::byte> out) {
  return RecodeOn(kLoops, recoding, in, out);
}

inline std::vector<NamedUncountedRecoder> UncountedRecoders() {
  static constexpr UncountedRecoder kOnLoops[] = {&RecodeOnLoopsUncounted<RecodeLoops::kGeneric>,
                                                  &RecodeOnLoopsUncounted<RecodeLoops::kPortable>,
                                                  &RecodeOnLoopsUncounted<RecodeLoops::kAvx2>,
                                                  &RecodeOnLoopsUncounted<RecodeLoops::kAvx512>};
  static_assert(std::size(kOnLoops) == kAllRecodeLoops.size());
  std::vector<NamedUncountedRecoder> recoders;
  for (const RecodeLoops loops : kAllRecodeLoops) {
    if (LoopsRun(loops) && loops != RecodeLoops::kGeneric) {
      recoders.push_back({std::string("the ") + LoopsName(loops) + " loops uncounted",
                          kOnLoops[static_cast<std::size_t>(loops)]});
    }
  }
  return recoders;
}

}  // namespace kelvarin
