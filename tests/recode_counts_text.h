// RecodeCounts as text, for tests that compare counts and show both on failure.
#pragma once

#include <string>

#include <kelvarin/recode.h>

namespace kelvarin {

// Every kind that is not 0, by its key: "elements=3 exact=2 rounded=1".
inline std::string CountsText(const RecodeCounts& c) {
  std::string text = "elements=" + std::to_string(c.elements);
  for (const OutcomeKind& kind : kOutcomeKinds) {
    const std::uint64_t n = c.*kind.count;
    if (n != 0) text += std::string(" ") + kind.key + "=" + std::to_string(n);
  }
  return text;
}

}  // namespace kelvarin
