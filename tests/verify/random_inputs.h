// The inputs of the text sweeps: decimal texts of every shape, hexadecimal group texts and
// binary64 values for the "%lf" writer, each drawn from an item's own randomness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patterns/item_random.h"

namespace kelvarin {

// A text for the decimal reader, replacing `text` (whose storage is reused): digit strings of
// every length with points, exponents and leading zeros, exact binary64 values and midpoints
// written in full or nearly, hexadecimal floats, inf and nan spellings, their broken starts,
// blanks before, junk after, and random bytes of the characters that matter.
void RandomDecimalText(ItemRandom& rng, std::string& text);

// Texts that every run reads first: the quirks of the C library's reading and the texts that
// other readers have got wrong.
std::vector<std::string> EdgeDecimalTexts();

// A text for the group reader: hexadecimal digits, blanks, signs, x and 0x, and other bytes.
void RandomGroupText(ItemRandom& rng, std::string& text);

// A binary64 pattern for the "%lf" writer: random words, subnormals, huge and tiny exponents,
// the ties at the sixth decimal (odd multiples of 2^-7), values nearest to decimal midpoints
// and their neighbours.
std::uint64_t RandomFixedPattern(ItemRandom& rng);

}  // namespace kelvarin
