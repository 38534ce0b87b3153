// The ways kelvarin-cli writes one converted input: its five results and, when asked, the
// explanation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include "explanation.h"
#include "result_forms.h"

namespace kelvarin::cli {

enum class ResultStyle {
  kLabelled,  // five lines, a label and the text each
  kTabbed,    // one line of five tab-separated fields
  kJson,      // one JSON object on one line
};

// A result of a format shown after the five: its name (label and JSON key) and its text.
struct ShownText {
  const char* name;
  std::string text;
};

// Appends the record without the line end of its last line; `explanation` may be null.
void AppendRecord(std::string& out, ResultStyle style, const FormState& form,
                  const std::vector<ShownText>& shown, const Explanation* explanation);

// The widest tabbed record without an explanation: the widest text of each result and the tabs
// between them.
constexpr std::size_t WidestTabbed() {
  std::size_t widest = kResultForms.size() - 1;
  for (const ResultForm& result : kResultForms) {
    widest += static_cast<std::size_t>(result.words == kWords64   ? kWordText64
                                       : result.words == kWords32 ? kWordText32
                                                                  : kDecimalText);
  }
  return widest;
}

// AppendTabbedResults's record written at `at`, which has room for WidestTabbed(); returns its
// end.
char* PutTabbedResults(char* at, const CExtReal& value, double decimal, int wordOrder);

// The tabbed record without an explanation, written straight from the loaded working value and
// the decimal value rather than from a form's result texts: the same text, for the batch mode.
void AppendTabbedResults(std::string& out, const CExtReal& value, double decimal, int wordOrder);

// JSON in place of the record of an empty text: an empty object.
void AppendEmptyRecord(std::string& out);
// JSON in place of the record of a text that was rejected: the problem, the line (0 when the
// text was not a line of a batch) and the column (0 when no column is meant).
void AppendErrorRecord(std::string& out, const std::string& error, unsigned long line,
                       std::size_t column);

}  // namespace kelvarin::cli
