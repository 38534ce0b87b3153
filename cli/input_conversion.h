// One input text through the conversion and into the output, as both the single-text and the
// batch mode take it.
#pragma once

#include <string>

#include <kelvarin/strict_reading.h>
#include "command_line.h"
#include "result_output.h"

namespace kelvarin::cli {

enum class InputOutcome {
  kEmpty,     // nothing to convert: the results are as they were
  kRejected,  // --strict: the text is not one whole number (an empty text neither)
  kConverted,
};

struct ConvertedInput {
  InputOutcome outcome = InputOutcome::kEmpty;
  StrictCheck check;  // where and why a rejected text stopped
};

// Whether a converted text's tabbed record is its five results alone: no option adds to it or
// rejects a text, so that it is written straight from the loaded working value.
bool PlainResults(const CliRequest& request);

// Converts form's input text as the request asks; a converted text's record (results, and the
// explanation when asked) is appended to `out` in `style`, without its line end.
ConvertedInput ConvertInput(const CliRequest& request, FormState& form, ResultStyle style,
                            std::string& out);

}  // namespace kelvarin::cli
