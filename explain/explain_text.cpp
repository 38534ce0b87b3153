// An explanation as labelled lines, after the results.
#include "explain_text.h"

#include <algorithm>

#include <kelvarin/form_state.h>

namespace kelvarin {

namespace {

// Appends a finished Explanation to the caller's string as labelled lines: what was read, the
// working value, the results, then the shown formats. The functions that append do so through
// Line, so the order of calls is the order of the output. The others only return pieces of text
// for them. Values arrive already worked out in the reports, and an empty optional drops its line
// or phrase.
constexpr std::size_t kLabelWidth = 16;

void Line(std::string& out, bool nested, const std::string& label, const std::string& text) {
  out += '\n';
  std::string head = nested ? "  " + label : label;
  // Pads to 16 columns but leaves at least one space, so a longer label can't run into its text.
  // Nested "class" takes 7 characters with its indent and gets 9 spaces; nested "nearest value"
  // takes 15 and gets one.
  head.resize(std::max(head.size() + 1, kLabelWidth), ' ');
  out += head;
  out += text;
}

std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

std::string FieldsText(const PatternReport& p) {
  std::string text = "sign " + std::to_string(p.sign) + ", " +
                     (p.ieee ? "exponent field " : "characteristic ") + p.exponentFieldHex + " (" +
                     std::to_string(p.exponentField) + ")";
  // A binary64 0.1 has field 3FB, so the text reads "exponent field 3FB (1019), 2^-4". Without an
  // exponent only this phrase goes; the field itself is still shown.
  if (p.exponent) text += ", " + std::to_string(p.exponentBase) + "^" + std::to_string(*p.exponent);
  return text + ", fraction " + p.fractionHex;
}

void PatternLines(std::string& out, const PatternReport& p) {
  Line(out, true, "fields", FieldsText(p));
  Line(out, true, "class", p.payloadHex ? p.kind + ", payload " + *p.payloadHex : p.kind);
  if (p.exact) Line(out, true, "exact value", *p.exact);
}

// How the patterns are written elsewhere in the output: the intel ones in memory order, or every
// one as bytes.
struct Orders {
  int wordOrder;
  bool bytes;
};

// The format and the pattern, whose fields read most significant first: a pattern shown in
// memory order or as bytes elsewhere is named here in register order.
std::string Heading(const PatternReport& p, Orders orders) {
  std::string text = p.format + " " + p.pattern;
  // The word order concerns the IEEE patterns alone, so a System/360 pattern gets the remark only
  // when the output is in bytes.
  if (orders.bytes || (p.ieee && orders.wordOrder == kOrderMemory)) text += " (register order)";
  return text;
}

void LossLines(std::string& out, const LossReport& loss, const char* against) {
  std::string steps;
  for (const Loss step : loss.steps) {
    if (!steps.empty()) steps += ", then ";
    steps += LossName(step);
  }
  Line(out, true, "loss", steps);
  // A difference is left out only when kExact is the sole step. Any other step keeps it, even
  // where the value did not change, as when a zero loses its sign.
  if (loss.difference && !(loss.steps.size() == 1 && loss.steps[0] == Loss::kExact)) {
    Line(out, true, "difference", *loss.difference + " (" + against + ")");
  }
  if (loss.nearest) {
    Line(out, true, "nearest", loss.nearest->pattern + ", difference " + loss.nearest->difference);
    Line(out, true, "nearest value", loss.nearest->exact);
  }
}

std::string WordList(const std::vector<int>& words) {
  std::string text;
  for (const int word : words) {
    if (!text.empty()) text += ", ";
    text += std::to_string(word);
  }
  return text;
}

void ReadLines(std::string& out, const ReadReport& r, Orders orders) {
  const char* group = r.bytes ? "byte " : "word ";
  if (r.inputType == kInputDecimal) {
    Line(out, false, "read", "decimal text " + Quoted(r.text));
    if (r.number) {
      Line(out, true, "number", Quoted(*r.number) + " at column " + std::to_string(r.numberColumn));
    }
  } else {
    // A format name, when set, replaces the input type's name. Both name tables are indexed
    // without a range check, so inputType and order must be valid indexes; order is not looked up
    // for bytes.
    const std::string kind = r.formatName.empty()
                                 ? kInputTypeNames[static_cast<std::size_t>(r.inputType)]
                                 : r.formatName;
    const std::string order =
        r.bytes ? "bytes in memory" : kWordOrderNames[static_cast<std::size_t>(r.order)];
    Line(out, false, "read",
         kind + " hexadecimal, " + std::to_string(r.bits) + " bits, " + order +
             " order: " + Quoted(r.text));
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
      const GroupReport& g = r.groups[i];
      // Groups are numbered from 1 in text order, while g.word is the place filled in the pattern,
      // so the two numbers may run in opposite directions.
      Line(out, true, "group " + std::to_string(i + 1),
           Quoted(g.text) + " at column " + std::to_string(g.column) + " -> " + group +
               std::to_string(g.word) + " = " + g.value);
    }
    if (!r.missingWords.empty()) {
      // The zeros are as wide as the first group's value, or 2 digits for a byte and 4 for a word
      // when no group was read. Missing words 1 and 0 then give "words 1, 0: left 0000".
      const std::string zero = r.groups.empty() ? std::string(r.bytes ? "00" : "0000")
                                                : std::string(r.groups[0].value.size(), '0');
      Line(out, true, "not read",
           (r.missingWords.size() == 1 ? group : std::string(r.bytes ? "bytes " : "words ")) +
               WordList(r.missingWords) + ": left " + zero);
    }
  }
  if (!r.ignored.empty()) {
    Line(out, true, "ignored",
         Quoted(r.ignored) + " from column " + std::to_string(r.ignoredColumn));
  }
  if (!r.note.empty()) Line(out, true, "note", r.note);
  Line(out, true, "pattern", Heading(r.pattern, orders));
  PatternLines(out, r.pattern);
  LossLines(out, r.loss,
            r.inputType == kInputDecimal ? "binary64 - text" : "working value - pattern");
}

void WorkingLines(std::string& out, const WorkingReport& w) {
  std::string fields = "sign " + std::to_string(w.sign) + ", exponent field " + w.exponentFieldHex +
                       " (" + std::to_string(w.exponentField) + ")";
  if (w.exponent) fields += ", 2^" + std::to_string(*w.exponent);
  fields += ", fraction " + w.fractionHex;
  Line(out, false, "working value", fields);
  Line(out, true, "class", w.kind);
  if (w.exact) Line(out, true, "exact value", *w.exact);
}

void ResultLines(std::string& out, const ResultReport& r, Orders orders) {
  Line(out, false, r.label, Heading(r.fields, orders));
  PatternLines(out, r.fields);
  if (r.shortest) Line(out, true, "shortest", *r.shortest);
  LossLines(out, r.loss, r.against);
  if (!r.note.empty()) Line(out, true, "note", r.note);
}

}  // namespace

void AppendExplanationText(std::string& out, const Explanation& e) {
  // These orders describe how patterns appear elsewhere in the output, not how the input was read;
  // that is r.order in ReadLines.
  const Orders orders{e.wordOrder, e.bytes};
  ReadLines(out, e.read, orders);
  WorkingLines(out, e.working);
  for (const ResultReport& r : e.results) ResultLines(out, r, orders);
  for (const ResultReport& r : e.shown) ResultLines(out, r, orders);
}

}  // namespace kelvarin
