// Explanation of one conversion, built from the conversion's own reading of the input text and
// the working value that it loaded.
#pragma once

#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/form_state.h>
#include "explanation.h"

namespace kelvarin {

// `reading` and `value` are what ReadInput gave for `form`, a text that was not empty.
Explanation Explain(const FormState& form, const InputReading& reading, const CExtReal& value);

}  // namespace kelvarin
