// Reference model of Recode: one element's result and what happened to it, from exact values.
#pragma once

#include <cstdint>

#include <kelvarin/recode.h>

#include "reference_formats.h"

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
  // Of the formats beyond the dialog's four.
  bool invalidX87Read = false;       // an invalid x87 encoding read as the indefinite NaN
  bool dirtyZeroRead = false;        // a VAX zero with a fraction that is not 0
  bool reservedOperandRead = false;  // the VAX reserved operand read as the indefinite NaN
  bool nanAsReserved = false;        // a NaN written to VAX as the reserved operand
  bool saturated = false;            // an overflow or infinity written as the largest magnitude
};

struct Recoded {
  std::uint64_t pattern;  // a 4-byte format in the low half
  Kinds kinds;
};

// Truncation: loaded and read as the working value does (ReadsOf). To nearest: the value read
// rounded once to the target. The same format on both sides leaves the pattern as it is.
Recoded RecodeElement(ArrayFormat from, ArrayFormat to, Rounding rounding, std::uint64_t pattern);

// Any pair of the sixteen formats of reference_formats.h, by their definitions: the pattern is
// the register image. Truncation keeps the working value's bits for the dialog's four formats
// (binary32 rounds the value truncated to binary64) and cuts toward zero for every other pair;
// `saturate` writes overflows and infinities as the largest magnitude of their sign.
struct RecodedAny {
  Uint128 pattern;
  Kinds kinds;
};
RecodedAny RecodeAny(const Definition& from, const Definition& to, Rounding rounding, bool saturate,
                     Uint128 pattern);
// The same for two different formats from the source's read, for a caller that converts one
// pattern in several ways.
RecodedAny RecodeAny(const Definition& from, const Definition& to, Rounding rounding, bool saturate,
                     const Read& read);

// Whether `saturate` can give a read another result than `unsaturated`, its result without:
// saturation clamps overflows and infinities and leaves every other value as it is written.
bool SaturationChanges(const Read& read, const RecodedAny& unsaturated);

// Whether truncation can give a read another result than `nearest`, its result to nearest in the
// same saturation: a zero, a NaN and a value that the target holds exactly are written alike.
bool RoundingChanges(const Read& read, const RecodedAny& nearest);

// Counts one element of these kinds.
void AddTo(const Kinds& kinds, RecodeCounts& counts);

}  // namespace reference

}  // namespace kelvarin
