// The ways kelvarin-cli writes one converted input: its five results and, when asked, the
// explanation.
#include "result_output.h"

#include <algorithm>
#include <string>

#include "explain_json.h"
#include "explain_text.h"
#include "json_writer.h"
#include "result_forms.h"

namespace kelvarin::cli {

namespace {

// The labels padded to the widest and two blanks, so that the texts line up.
std::size_t LabelledWidth(const std::vector<ShownText>& shown) {
  // Both tables are measured, since the labels of the five results and the names of the shown
  // formats share one column.
  std::size_t widest = 0;
  for (const ResultForm& result : kResultForms) {
    widest = std::max(widest, std::char_traits<char>::length(result.label));
  }
  for (const ShownText& result : shown) {
    widest = std::max(widest, std::char_traits<char>::length(result.name));
  }
  return widest + 2;
}

// Writes a line break before every line but the first, so the record ends without one and the
// caller decides what follows.
void AppendLabelled(std::string& out, const FormState& form, const std::vector<ShownText>& shown) {
  const std::size_t width = LabelledWidth(shown);
  const auto line = [&](const char* label, const std::string& text) {
    const std::size_t start = out.size();
    out += label;
    // The width is counted from where this line began, because `out` may already hold earlier
    // records. It is at least two more than any label here, so the resize only adds blanks and
    // never cuts: a 6-character label under a width of 12 gets 6 of them.
    out.resize(start + width, ' ');
    out += text;
  };
  for (const ResultForm& result : kResultForms) {
    // The first result is told by its address in the table, which saves a counter.
    if (&result != kResultForms.data()) out += '\n';
    line(result.label, form.*result.text);
  }
  for (const ShownText& result : shown) {
    out += '\n';
    line(result.name, result.text);
  }
}

// The shown formats come after the fixed results, so the positions of the first fields do not
// depend on which formats were asked for.
void AppendTabbed(std::string& out, const FormState& form, const std::vector<ShownText>& shown) {
  for (const ResultForm& result : kResultForms) {
    if (&result != kResultForms.data()) out += '\t';
    out += form.*result.text;
  }
  for (const ShownText& result : shown) {
    out += '\t';
    out += result.text;
  }
}

}  // namespace

void AppendRecord(std::string& out, ResultStyle style, const FormState& form,
                  const std::vector<ShownText>& shown, const Explanation* explanation) {
  switch (style) {
    case ResultStyle::kLabelled:
      AppendLabelled(out, form, shown);
      if (explanation) {
        out += '\n';  // a blank line between the results and the explanation
        AppendExplanationText(out, *explanation);
      }
      return;
    case ResultStyle::kTabbed:
      AppendTabbed(out, form, shown);
      // Nothing is put between the last field and the explanation here, while the labelled style
      // adds one line break of its own.
      if (explanation) AppendExplanationText(out, *explanation);
      return;
    case ResultStyle::kJson: {
      // The object is finished when it goes out of scope, so nothing may be appended to `out`
      // directly while it lives.
      JsonObject object(out);
      for (const ResultForm& result : kResultForms) object.String(result.key, form.*result.text);
      for (const ShownText& result : shown) object.String(result.name, result.text);
      if (explanation) AddExplanationJson(object, *explanation);
      return;
    }
  }
}

char* PutTabbedResults(char* at, const CExtReal& value, double decimal, int wordOrder) {
  return PutResults(at, '\t', value, decimal, wordOrder);
}

void AppendTabbedResults(std::string& out, const CExtReal& value, double decimal, int wordOrder) {
  // The size is a compile-time constant, so the record needs no allocation of its own. The text is
  // appended by its length, and no terminating null is relied on.
  char record[WidestTabbed()];
  const char* const end = PutTabbedResults(record, value, decimal, wordOrder);
  out.append(record, static_cast<std::size_t>(end - record));
}

void AppendEmptyRecord(std::string& out) {
  // Constructing and destroying the object writes the whole empty record.
  JsonObject object(out);
}

void AppendErrorRecord(std::string& out, const std::string& error, unsigned long line,
                       std::size_t column) {
  JsonObject object(out);
  object.String("error", error);
  if (line != 0) object.Number("line", static_cast<long long>(line));
  object.NumberOrNull("column", column != 0 ? std::optional<long long>(column) : std::nullopt);
}

}  // namespace kelvarin::cli
