// The exact numbers behind the decimal text of any format: a value of the engine as an exact
// number, and a number rounded once to a format. Boost's arithmetic stays behind this header.
#pragma once

#include <optional>

#include <kelvarin/formats.h>
#include "exact_decimal.h"
#include "exact_text.h"
#include "exact_value.h"
#include "number_text.h"

namespace kelvarin {

// The exact value of a finite or zero value (a zero without its sign), or nothing for an
// infinity or NaN.
std::optional<ExactNumber> ExactNumberOf(const recode::ExactValue& value);

// A number rounded once to the format, as WriteText rounds its text's; a NumberText without
// `exact` (too many digits) gives nothing.
std::optional<WrittenPattern> WriteNumber(const Format& format, const NumberText& number,
                                          recode::Direction direction);
}  // namespace kelvarin
