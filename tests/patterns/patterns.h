// The patterns that the engine's tests, verify's sweeps and the benchmarks convert: random ones
// weighted toward the points where conversions change, tables of edges, and everyday values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kelvarin/formats.h>
#include "item_random.h"

namespace kelvarin {

namespace patterns {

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

// The same, by format (a 4-byte format's pattern in the low half).
std::uint64_t RandomPattern(ArrayFormat format, ItemRandom& rng);
const std::vector<std::uint64_t>& Edges(ArrayFormat format);

// Patterns of any format of the registry as register images (its first byte the least
// significant; x87's ten bytes low, the 16-byte form's padding above them), from its row: every
// exponent field with ends of the ranges of every format weighted in, fractions of few and many
// bits and ties of every narrower precision, NaNs, and each family's odd encodings (x87's integer
// bit cleared, the low part of System/360 extended, VAX's exponent 0). The dialog's formats take
// the patterns above.
__extension__ typedef unsigned __int128 Image;
Image RandomImage(ArrayFormat format, ItemRandom& rng);
std::vector<Image> EdgeImages(ArrayFormat format);

// An everyday pattern of a format from 64 random bits, of the kind real data holds: a normal
// number a few binades either side of 1, System/360 normalized.
std::uint64_t EverydayPattern(ArrayFormat format, std::uint64_t bits);

// The benchmarks' mixes, drawn with fixed seeds. binary64: mostly values within the long
// format's range, some zeros, subnormals, out-of-range magnitudes, infinities and NaNs; System/360
// long: mostly normalized, some unnormalized and some with characteristic 0; binary32: mostly
// normal values, some zeros, subnormals, infinities and NaNs; System/360 short: the high halves of
// the long ones.
std::vector<std::uint64_t> MixedDoublePatterns(std::size_t count);
std::vector<std::uint64_t> MixedHfpPatterns(std::size_t count);
std::vector<std::uint32_t> MixedSinglePatterns(std::size_t count);
std::vector<std::uint32_t> MixedHfpShortPatterns(std::size_t count);
// The mix of a format, 4-byte patterns in the low halves.
std::vector<std::uint64_t> MixedPatterns(ArrayFormat format, std::size_t count);

}  // namespace patterns

}  // namespace kelvarin
