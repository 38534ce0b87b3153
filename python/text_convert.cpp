// convert() and explain() of the Python module: one text through the conversion command, the
// results (and the explanation) as kelvarin-cli --json writes them.
#include "text_convert.h"

#include <kelvarin/conversion.h>
#include <kelvarin/form_state.h>
#include <kelvarin/strict_reading.h>
#include "explain.h"
#include "explain_json.h"
#include "json_writer.h"
#include "result_forms.h"
#include "words.h"

namespace py = pybind11;

namespace kelvarin::python {

namespace {

struct Converted {
  FormState form;
  CExtReal value;
  InputReading reading;
};

// Reads the text as the command does; false for an empty text. A strict text that is not one
// whole number raises ValueError with the command's words.
bool Read(const TextArguments& arguments, Converted& c) {
  c.form.m_strInput = arguments.text;
  c.form.m_nInputType = WordIndex("input", arguments.input, kInputTypeNames);
  c.form.m_nInputBits = WordIndex("bits", std::to_string(arguments.bits), kInputBitsNames);
  c.form.m_nWordOrder = WordIndex("order", arguments.order, kWordOrderNames);
  c.reading = ReadInput(c.form, c.value);
  if (arguments.strict) {
    const StrictCheck check = CheckWholeReading(c.form, c.reading);
    if (!check.whole) {
      throw py::value_error("column " + std::to_string(check.column) + ": " + check.reason);
    }
  }
  if (c.reading.empty) return false;
  WriteResults(c.form, c.value, c.reading.decimal);
  return true;
}

}  // namespace

py::dict ConvertText(const TextArguments& arguments) {
  Converted c;
  py::dict results;
  if (!Read(arguments, c)) return results;
  for (const ResultForm& result : kResultForms) results[result.key] = c.form.*result.text;
  return results;
}

py::dict ExplainText(const TextArguments& arguments) {
  Converted c;
  std::string json;
  if (Read(arguments, c)) {
    const Explanation explanation = Explain(c.form, c.reading, c.value);
    JsonObject record(json);
    for (const ResultForm& result : kResultForms) record.String(result.key, c.form.*result.text);
    AddExplanationJson(record, explanation);
  } else {
    JsonObject record(json);
  }
  return py::module_::import("json").attr("loads")(json);
}

}  // namespace kelvarin::python
