// Checks that an input text is one whole number as written, for the command line's --strict.
#pragma once

#include <cstddef>
#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/form_state.h>

namespace kelvarin {

struct StrictCheck {
  bool whole = true;
  std::size_t column = 0;  // 1-based column of the first character that does not fit
  std::string reason;      // what was expected there
};

// Hexadecimal text: exactly the groups that the bit length asks for, each of one to four
// hexadecimal digits, separated by blanks; groups may also be written together as whole words of
// four digits ("3FF0000000000000"). Decimal text: one complete number: digits with at most one
// point and a complete exponent, a hexadecimal floating constant (0x, at least one hexadecimal
// digit, an optional p exponent with its digits), inf, infinity, nan or nan(...) with letters,
// digits and _ inside, each with an optional sign. Blanks may stand around the text; an empty
// text is rejected. `reading` is ReadInput's, which the hexadecimal check is derived from.
StrictCheck CheckWholeReading(const FormState& form, const InputReading& reading);

// The hexadecimal check of groups of `digits` digits (4 for words, 2 for bytes), which ReadGroups
// read from `text`.
StrictCheck CheckWholeGroups(const std::string& text, const GroupsRead& read, int groups,
                             int digits);

// The decimal check alone, of any text.
StrictCheck CheckWholeDecimal(const std::string& text);

}  // namespace kelvarin
