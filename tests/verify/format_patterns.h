// Patterns of any format of the reference model's definitions, as register images: each format's
// edges and random patterns weighted toward the points where a conversion to any other format
// rounds, clamps or changes form.
#pragma once

#include <vector>

#include "patterns/item_random.h"
#include "reference_formats.h"

namespace kelvarin {

namespace verify {

using reference::Definition;
using reference::Uint128;

// Both zeros, the least and largest subnormal and normal magnitudes, 1 and its neighbours,
// infinities, NaNs with payloads (quiet and signalling), the format's own oddities (invalid x87
// encodings, VAX dirty zeros and reserved operands, System/360 characteristic 0, unnormalized
// fractions, extended's low part), and at every other format's largest, least and 1: the value,
// the ties of its last digit and their neighbours, where this format holds them exactly.
std::vector<Uint128> FormatEdges(const Definition& format);

// A random pattern: whole random words, or a sign, an exponent near one of any format's ends or
// near 1, and a fraction at, beside or away from a tie of any format's precision.
Uint128 RandomFormatPattern(const Definition& format, ItemRandom& rng);

}  // namespace verify

}  // namespace kelvarin
