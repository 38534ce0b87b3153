// Explanation of one conversion, built from the conversion's own reading of the input text and
// the working value that it loaded.
#pragma once

#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/form_state.h>
#include <kelvarin/formats.h>
#include <kelvarin/word_text.h>
#include "exact_value.h"
#include "explanation.h"
#include "pattern_text.h"

namespace kelvarin {

// `reading` and `value` are what ReadInput gave for `form`, a text that was not empty.
Explanation Explain(const FormState& form, const InputReading& reading, const CExtReal& value);

// A pattern read from the input text by its format's width and an order, and the value that
// LoadPattern loaded from it.
struct PatternInputRead {
  const Format* format = nullptr;
  PatternOrder order = PatternOrder::kRegister;
  GroupsRead groups;
  recode::RegisterImage image = 0;
};
Explanation ExplainPattern(const FormState& form, const PatternInputRead& read,
                           const CExtReal& value);

}  // namespace kelvarin
