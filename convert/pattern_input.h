// The working value loaded from a pattern of any format, for the conversion's five results.
#pragma once

#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include <kelvarin/formats.h>
#include "exact_value.h"

namespace kelvarin {

// The dialog's four formats load as the dialog loads them (SetDouble and SetSingle of the
// pattern, SetHfp64 and SetHfp32), with its decimal value; any other format's value is rounded
// once to nearest binary64 and loaded with SetDouble, as a decimal text of that value would be.
// Returns the decimal value.
double LoadPattern(const Format& format, recode::RegisterImage image, CExtReal& value);

// The dialog's input options that read the same pattern, for the dialog's four formats: input
// type and bit length.
bool DialogInputOf(const Format& format, FormState& form);

// The four pattern results rewritten as the bytes of each in memory, as its format's usual
// layout holds them.
void WriteResultsAsBytes(FormState& form, const CExtReal& value);

}  // namespace kelvarin
