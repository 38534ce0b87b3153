// One input text through the conversion and into the output, as both the single-text and the
// batch mode take it.
#include "input_conversion.h"

#include <kelvarin/conversion.h>
#include <kelvarin/decimal_text.h>
#include "explain.h"

namespace kelvarin::cli {

ConvertedInput ConvertInput(const CliRequest& request, FormState& form, ResultStyle style,
                            std::string& out) {
  ConvertedInput converted;
  CExtReal value;
  const InputReading reading = ReadInput(form, value);
  if (reading.empty && !request.strict) return converted;
  if (request.strict) {
    converted.check = CheckWholeReading(form, reading);
    if (!converted.check.whole) {
      converted.outcome = InputOutcome::kRejected;
      return converted;
    }
  }
  converted.outcome = InputOutcome::kConverted;
  if (style == ResultStyle::kTabbed && !request.explain && !request.shortest) {
    AppendTabbedResults(out, value, reading.decimal, form.m_nWordOrder);
    return converted;
  }
  WriteResults(form, value, reading.decimal);
  if (request.shortest) form.m_strDecimal = ShortestDecimal(reading.decimal);
  if (request.explain) {
    const Explanation explanation = Explain(form, reading, value);
    AppendRecord(out, style, form, &explanation);
  } else {
    AppendRecord(out, style, form, nullptr);
  }
  return converted;
}

}  // namespace kelvarin::cli
