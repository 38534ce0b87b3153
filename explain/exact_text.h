// Decimal text of any format, exactly: the shortest text that reads back to a pattern, and a
// decimal text rounded once to a format, both through the engine's decode and encode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <kelvarin/formats.h>
#include "exact_value.h"

namespace kelvarin {

// A pattern written from a number, with what the writing did: the Outcome bits of the format's
// encode (kRounded, kOverflowed, kUnderflowedToZero, kUnderflowedToSubnormal, kZeroSignDropped,
// kNanAsLargest...); 0 when the pattern holds the number exactly.
struct WrittenPattern {
  recode::RegisterImage image = 0;
  std::uint32_t flags = 0;
};

// A decimal text read exactly and rounded once to the format, to nearest with ties to even or
// toward zero, by the format's write rules: overflow, underflow, a zero's sign, infinities and
// NaNs as its encode writes them; a NaN quiet with no payload. The text is as the decimal reading
// takes it: a sign, decimal digits with a point and an exponent, a hexadecimal constant
// (0x1.8p3), inf or nan, blanks around it; nothing when the whole text is not one number, or has
// more significant digits than the exact reading holds (kMaxSignificantDigits). A magnitude far
// beyond every format's range (1e999999) overflows or underflows without its digits being
// worked out.
std::optional<WrittenPattern> WriteText(const Format& format, const std::string& text,
                                        recode::Direction direction);

// The shortest decimal text whose value, rounded to nearest with ties to even by WriteNumber,
// gives the same pattern; of two such texts of as many digits, the nearer to the pattern's value.
// Written as std::to_chars writes the shortest text: fixed notation unless scientific
// ("1e+300", "1.5e-07") is shorter. Zeros are "0" and "-0", infinities "inf" and "-inf", NaNs
// "nan" and "-nan". A pattern that no text reads back to (an unnormalized System/360 fraction,
// a dirty zero, a non-canonical encoding) is given the shortest text of the pattern its value
// writes as; a value that the format cannot write so that it reads back (a System/360
// unnormalized fraction below the normalized range) gets every digit of its exact value instead.
std::string ShortestText(const Format& format, recode::RegisterImage image);

}  // namespace kelvarin
