// Reference model of Recode: one element's result and what happened to it, from exact values.
#pragma once

#include <cstdint>

#include <kelvarin/recode.h>

namespace kelvarin {

namespace reference {

// The kinds of RecodeCounts for one element. `exact` compares the values the source and the
// result stand for, not the absence of the other kinds, so that the two can be checked.
struct Kinds {
  bool exact = false;
  bool rounded = false;
  bool overflowed = false;
  bool underflowedToZero = false;
  bool underflowedToSubnormal = false;
  bool characteristicZeroWritten = false;
  bool nanAsLargest = false;
  bool nanQuieted = false;
  bool nanPayloadTruncated = false;
  bool zeroSignDropped = false;
  bool characteristicZeroRead = false;
  bool unnormalized = false;
};

struct Recoded {
  std::uint64_t pattern;  // a 4-byte format in the low half
  Kinds kinds;
};

// Truncation: loaded and read as the working value does (ReadsOf). To nearest: the value read
// rounded once to the target. The same format on both sides leaves the pattern as it is.
Recoded RecodeElement(ArrayFormat from, ArrayFormat to, Rounding rounding, std::uint64_t pattern);

// Counts one element of these kinds.
void AddTo(const Kinds& kinds, RecodeCounts& counts);

}  // namespace reference

}  // namespace kelvarin
