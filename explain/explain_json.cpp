// An explanation as members of the JSON object that holds the results.
#include "explain_json.h"

#include <kelvarin/form_state.h>

namespace kelvarin {

namespace {

// Takes the object as an rvalue so that a caller can pass the result of Object() directly, with no
// name for it.
void AddPattern(JsonObject&& o, const PatternReport& p) {
  o.String("format", p.format);
  o.String("pattern", p.pattern);
  o.Number("sign", p.sign);
  o.String("exponent_field_hex", p.exponentFieldHex);
  o.Number("exponent_field", p.exponentField);
  o.Number("exponent_base", p.exponentBase);
  o.NumberOrNull("exponent", p.exponent);
  o.String("fraction_hex", p.fractionHex);
  o.String("class", p.kind);
  // The payload key is absent when there is no payload, while a missing exponent or exact value is
  // written as null.
  if (p.payloadHex) o.String("payload_hex", *p.payloadHex);
  o.StringOrNull("exact", p.exact);
}

void AddLoss(JsonObject& o, const LossReport& loss) {
  {
    // The block ends the array's lifetime before the next member is added to the same object.
    JsonArray steps = o.Array("loss");
    for (const Loss step : loss.steps) steps.String(LossKey(step));
  }
  o.StringOrNull("difference", loss.difference);
  if (loss.nearest) {
    JsonObject n = o.Object("nearest");
    n.String("pattern", loss.nearest->pattern);
    n.String("exact", loss.nearest->exact);
    n.String("difference", loss.nearest->difference);
  }
}

void AddIgnored(JsonObject& o, const ReadReport& r) {
  o.String("ignored", r.ignored);
  // Column 0 means that nothing was ignored and becomes null, beside an empty "ignored" text.
  o.NumberOrNull("ignored_column",
                 r.ignoredColumn != 0 ? std::optional<long long>(r.ignoredColumn) : std::nullopt);
}

void AddRead(JsonObject&& o, const ReadReport& r) {
  // The format name is empty for a reading made by Explain alone, and the input type then supplies
  // the name as an index into the table.
  o.String("input", r.formatName.empty() ? kInputTypeNames[static_cast<std::size_t>(r.inputType)]
                                         : r.formatName.c_str());
  o.String("text", r.text);
  if (r.inputType == kInputDecimal) {
    o.StringOrNull("number", r.number);
    // The column has a meaning only together with a number, so both are null when none was read.
    o.NumberOrNull("number_column",
                   r.number ? std::optional<long long>(r.numberColumn) : std::nullopt);
  } else {
    o.Number("bits", r.bits);
    // `bytes` is tested first because a byte-order reading stores register order in `order`.
    o.String("order", r.bytes ? "bytes" : kWordOrderNames[static_cast<std::size_t>(r.order)]);
    {
      JsonArray groups = o.Array("groups");
      for (const GroupReport& g : r.groups) {
        JsonObject go = groups.Object();
        go.Number("column", static_cast<long long>(g.column));
        go.String("text", g.text);
        go.Number(r.bytes ? "byte" : "word", g.word);
        go.String("value", g.value);
      }
    }
    // The key follows the unit of the groups, as "byte" and "word" do above. An input with nothing
    // missing still writes an empty array.
    JsonArray missing = o.Array(r.bytes ? "missing_bytes" : "missing_words");
    for (const int word : r.missingWords) missing.Number(word);
  }
  AddIgnored(o, r);
  AddPattern(o.Object("fields"), r.pattern);
  AddLoss(o, r.loss);
  o.String("note", r.note);
}

void AddWorking(JsonObject&& o, const WorkingReport& w) {
  o.Number("sign", w.sign);
  o.String("exponent_field_hex", w.exponentFieldHex);
  o.Number("exponent_field", w.exponentField);
  o.NumberOrNull("exponent", w.exponent);
  o.String("fraction_hex", w.fractionHex);
  o.String("class", w.kind);
  o.StringOrNull("exact", w.exact);
}

void AddResult(JsonObject&& o, const ResultReport& r) {
  AddPattern(o.Object("fields"), r.fields);
  // Null for the System/360 results, and for infinities and NaNs.
  o.StringOrNull("shortest", r.shortest);
  AddLoss(o, r.loss);
  o.String("note", r.note);
}

}  // namespace

void AddExplanationJson(JsonObject& object, const Explanation& e) {
  AddRead(object.Object("read"), e.read);
  AddWorking(object.Object("working"), e.working);
  // One object takes the four results and then the shown formats, so a key in e.shown must not
  // repeat one from e.results.
  JsonObject results = object.Object("explain");
  for (const ResultReport& r : e.results) AddResult(results.Object(r.key), r);
  for (const ResultReport& r : e.shown) AddResult(results.Object(r.key), r);
}

}  // namespace kelvarin
