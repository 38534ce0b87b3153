// RecodeCounts as text, for tests that compare counts and show both on failure.
#pragma once

#include <string>

#include <kelvarin/recode.h>

namespace kelvarin {

// Every kind that is not 0, by name: "elements=3 exact=2 rounded=1".
inline std::string CountsText(const RecodeCounts& c) {
  std::string text = "elements=" + std::to_string(c.elements);
  auto kind = [&](const char* name, std::uint64_t n) {
    if (n != 0) text += std::string(" ") + name + "=" + std::to_string(n);
  };
  kind("exact", c.exact);
  kind("rounded", c.rounded);
  kind("overflowed", c.overflowed);
  kind("underflowedToZero", c.underflowedToZero);
  kind("underflowedToSubnormal", c.underflowedToSubnormal);
  kind("characteristicZeroWritten", c.characteristicZeroWritten);
  kind("nanAsLargest", c.nanAsLargest);
  kind("nanQuieted", c.nanQuieted);
  kind("nanPayloadTruncated", c.nanPayloadTruncated);
  kind("zeroSignDropped", c.zeroSignDropped);
  kind("characteristicZeroRead", c.characteristicZeroRead);
  kind("unnormalized", c.unnormalized);
  return text;
}

}  // namespace kelvarin
