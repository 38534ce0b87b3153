// The ways kelvarin-cli writes one converted input: its five results and, when asked, the
// explanation.
#pragma once

#include <string>

#include "explanation.h"
#include "form_state.h"

enum class ResultStyle {
  kLabelled,  // five lines, a label and the text each
  kTabbed,    // one line of five tab-separated fields
  kJson,      // one JSON object on one line
};

// Appends the record without the line end of its last line; `explanation` may be null.
void AppendRecord(std::string& out, ResultStyle style, const FormState& form,
                  const Explanation* explanation);
