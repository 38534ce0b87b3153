// Writes an explanation after the five results: as labelled lines, or as keys of the JSON object.
#include "explain_output.h"

#include <algorithm>
#include <cstdint>

#include "string_printf.h"

namespace {

// Column at which the text of a line starts, counted from 0, unless the label is too long for it.
constexpr std::size_t kLabelWidth = 16;

// ---- labelled lines

void Line(std::string& out, bool nested, const std::string& label, const std::string& text) {
  // The line break comes first, so a line can be added to text that does not end in one, and the
  // last line is left without one.
  out += '\n';
  std::string head = nested ? "  " + label : label;
  // Pads the label to the common width but keeps at least one space after it. The nested "nearest
  // value" takes 15 characters with its indent and gets one space; a label of 20 characters would
  // push its text to position 21.
  head.resize(std::max(head.size() + 1, kLabelWidth), ' ');
  out += head;
  out += text;
}

// Adds the quotes and escapes nothing, which is enough for the labelled lines; JSON text goes
// through JsonString.
std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

// The exact value, "-0" for a zero with its sign bit set.
std::string ExactText(const PatternFields& f) {
  // Needs a pattern that has a value, so callers test f.value first, or pass a nearest pattern,
  // which is a number.
  if (f.value->IsZero()) return f.sign != 0 ? "-0" : "0";
  return f.value->Fixed();
}

std::string FieldsText(const PatternFields& f) {
  std::string text = StringPrintf("sign %u, %s %s (%u)", f.sign,
                                  IsIeee(f.format) ? "exponent field" : "characteristic",
                                  ExponentHex(f).c_str(), f.exponentField);
  // Left out for patterns without an exponent. A binary64 1.0 has exponent field 1023 and shows
  // 2^0.
  if (f.unbiasedExponent)
    text += StringPrintf(", %d^%d", ExponentBase(f.format), *f.unbiasedExponent);
  return text + ", fraction " + FractionHex(f);
}

std::string ClassText(const PatternFields& f) {
  std::string text = ClassName(f.kind);
  if (f.payload) text += ", payload " + PayloadHex(f);
  return text;
}

void PatternLines(std::string& out, const PatternFields& f) {
  Line(out, true, "fields", FieldsText(f));
  Line(out, true, "class", ClassText(f));
  if (f.value) Line(out, true, "exact value", ExactText(f));
}

// The format and the pattern, whose fields read most significant first: an intel pattern shown
// in memory order elsewhere is named here in register order.
std::string Heading(const PatternFields& f, int order) {
  std::string text = std::string(FormatName(f.format)) + " " + PatternText(f);
  if (IsIeee(f.format) && order == kOrderMemory) text += " (register order)";
  return text;
}

std::string StepsText(const LossReport& loss) {
  std::string text;
  // The steps are joined in the order they happened, so a truncation followed by a rounding reads
  // as one sentence.
  for (const Loss step : loss.steps) {
    if (!text.empty()) text += ", then ";
    text += LossName(step);
  }
  return text;
}

void LossLines(std::string& out, const LossReport& loss, const char* against) {
  Line(out, true, "loss", StepsText(loss));
  // A lone kExact gets no difference line, as it would say 0. With another step the line appears
  // even for a difference of 0, such as that of a zero that lost its sign.
  if (loss.difference && !(loss.steps.size() == 1 && loss.steps[0] == Loss::kExact)) {
    Line(out, true, "difference", loss.difference->SignedScientific() + " (" + against + ")");
  }
  if (loss.nearest) {
    Line(out, true, "nearest",
         PatternText(loss.nearest->fields) + ", difference " +
             loss.nearest->difference.SignedScientific());
    Line(out, true, "nearest value", ExactText(loss.nearest->fields));
  }
}

// The separator suits both outputs: the labelled lines print the list as it is, and ReadJson puts
// brackets around it. An empty list gives empty text, and so "[]" in JSON.
std::string WordList(const std::vector<int>& words) {
  std::string text;
  for (const int word : words) {
    if (!text.empty()) text += ", ";
    text += std::to_string(word);
  }
  return text;
}

const char* InputName(int inputType) {
  return inputType == kInputDecimal ? "decimal" : inputType == kInputIntel ? "intel" : "non-intel";
}

// `bits` and `order` describe the hexadecimal input; for decimal text they are not printed in the
// first line, though `order` still goes to the heading of the pattern.
void ReadLines(std::string& out, const ReadExplanation& r, int bits, int order) {
  if (r.inputType == kInputDecimal) {
    Line(out, false, "read", "decimal text " + Quoted(r.text));
    const DecimalReading& d = r.decimal;
    // When no number was read the line is left out, and the note and the ignored text carry the
    // explanation.
    if (d.kind != DecimalReading::Kind::kNothing) {
      Line(out, true, "number", Quoted(d.number) + StringPrintf(" at column %zu", d.column));
    }
  } else {
    Line(out, false, "read",
         StringPrintf("%s hexadecimal, %d bits, %s order: ", InputName(r.inputType), bits,
                      order == kOrderMemory ? "memory" : "register") +
             Quoted(r.text));
    // Groups are numbered from 1 in the order they were typed; the word number after the arrow
    // shows where each one went in the pattern.
    for (std::size_t i = 0; i < r.words.groups.size(); ++i) {
      const GroupRead& g = r.words.groups[i];
      Line(out, true, StringPrintf("group %zu", i + 1),
           StringPrintf("%s at column %zu -> word %d = %04X", Quoted(g.text).c_str(), g.column,
                        g.word, static_cast<unsigned>(g.value)));
    }
    if (!r.words.missing.empty()) {
      Line(out, true, "not read",
           (r.words.missing.size() == 1 ? "word " : "words ") + WordList(r.words.missing) +
               ": left 0000");
    }
  }
  // Each kind of input keeps its own ignored text; choosing it once lets the lines below serve
  // both.
  const IgnoredText& ignored = r.inputType == kInputDecimal ? r.decimal.ignored : r.words.ignored;
  if (!ignored.text.empty()) {
    Line(out, true, "ignored",
         Quoted(ignored.text) + StringPrintf(" from column %zu", ignored.column));
  }
  if (!r.note.empty()) Line(out, true, "note", r.note);
  Line(out, true, "pattern", Heading(r.pattern, order));
  PatternLines(out, r.pattern);
  // The last argument names what was subtracted from what, so that the sign of the difference can
  // be read.
  LossLines(out, r.loss,
            r.inputType == kInputDecimal ? "binary64 - text" : "working value - pattern");
}

void WorkingLines(std::string& out, const WorkingFields& w) {
  std::string fields =
      StringPrintf("sign %u, exponent field %04X (%u)", w.sign, w.exponentField, w.exponentField);
  if (w.unbiasedExponent) fields += StringPrintf(", 2^%d", *w.unbiasedExponent);
  // The cast makes the argument match %llX on platforms where a 64-bit integer is a plain long.
  fields += StringPrintf(", fraction %016llX", static_cast<unsigned long long>(w.fraction));
  Line(out, false, "working value", fields);
  Line(out, true, "class", WorkingClassName(w.kind));
  // An infinity or a NaN has no number, so its class is the last line.
  if (w.value) {
    Line(out, true, "exact value",
         w.value->IsZero() ? (w.sign != 0 ? "-0" : "0") : w.value->Fixed());
  }
}

void ResultLines(std::string& out, const ResultExplanation& r, int order) {
  Line(out, false, r.label, Heading(r.fields, order));
  PatternLines(out, r.fields);
  // Empty text means that the result has no shortest form, and the line is dropped.
  if (!r.shortest.empty()) Line(out, true, "shortest", r.shortest);
  LossLines(out, r.loss, "result - working value");
  if (!r.note.empty()) Line(out, true, "note", r.note);
}

// ---- JSON

void JsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a byte of 0x80 or more would be negative and pass the test for control
    // characters below; as an unsigned char it does not.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += StringPrintf("\\u%04X", static_cast<unsigned>(u));
    } else {
      // Bytes of 0x80 and above are copied unchanged, so the output has the encoding of the text
      // passed in.
      out += c;
    }
  }
  out += '"';
}

// Writes the members of one object, with the commas between them.
class JsonMembers {
 public:
  // The opening brace is written on construction and the closing one on destruction, so the
  // lifetime of the variable is the extent of the object. A nested object must be destroyed before
  // its parent writes another key, or the key would land inside it.
  explicit JsonMembers(std::string& out) : out_(out) { out_ += '{'; }
  // A copy would write a second closing brace when it was destroyed.
  JsonMembers(const JsonMembers&) = delete;
  JsonMembers& operator=(const JsonMembers&) = delete;
  ~JsonMembers() { out_ += '}'; }

  // Writes the comma and the key, and returns the string for the value. One value has to follow
  // each call before the next key is written.
  std::string& Key(const char* key) {
    if (!first_) out_ += ", ";
    first_ = false;
    JsonString(out_, key);
    out_ += ": ";
    return out_;
  }
  void String(const char* key, const std::string& value) { JsonString(Key(key), value); }
  void Number(const char* key, long long value) { Key(key) += std::to_string(value); }
  void Null(const char* key) { Key(key) += "null"; }
  void OptionalNumber(const char* key, const std::optional<int>& value) {
    if (value) {
      Number(key, *value);
    } else {
      Null(key);
    }
  }

 private:
  // Nested objects and arrays append to this same string, which has to outlive them all.
  std::string& out_;
  bool first_ = true;
};

void PatternJson(std::string& out, const PatternFields& f) {
  JsonMembers m(out);
  m.String("format", FormatName(f.format));
  m.String("pattern", PatternText(f));
  m.Number("sign", f.sign);
  m.String("exponent_field_hex", ExponentHex(f));
  m.Number("exponent_field", f.exponentField);
  m.Number("exponent_base", ExponentBase(f.format));
  m.OptionalNumber("exponent", f.unbiasedExponent);
  m.String("fraction_hex", FractionHex(f));
  m.String("class", ClassName(f.kind));
  // A pattern without a payload leaves the key out, whereas a missing exponent or exact value is
  // written as null.
  if (f.payload) m.String("payload_hex", PayloadHex(f));
  if (f.value) {
    m.String("exact", ExactText(f));
  } else {
    m.Null("exact");
  }
}

// Takes the open object instead of the string because it adds several members beside those of the
// caller, not an object of its own.
void LossJson(JsonMembers& m, const LossReport& loss) {
  std::string& out = m.Key("loss");
  out += '[';
  for (const Loss step : loss.steps) {
    // The comma depends on the step's value, not its position, so the first step must not occur
    // again later in the list.
    if (step != loss.steps.front()) out += ", ";
    JsonString(out, LossKey(step));
  }
  out += ']';
  if (loss.difference) {
    m.String("difference", loss.difference->SignedScientific());
  } else {
    m.Null("difference");
  }
  if (loss.nearest) {
    // Opened after its key in the same string; the end of this block closes it before the caller
    // adds its next member.
    JsonMembers n(m.Key("nearest"));
    n.String("pattern", PatternText(loss.nearest->fields));
    n.String("exact", ExactText(loss.nearest->fields));
    n.String("difference", loss.nearest->difference.SignedScientific());
  }
}

void IgnoredJson(JsonMembers& m, const IgnoredText& ignored) {
  m.String("ignored", ignored.text);
  // Columns count from 1, so 0 stands for nothing ignored and becomes null.
  if (ignored.column != 0) {
    m.Number("ignored_column", static_cast<long long>(ignored.column));
  } else {
    m.Null("ignored_column");
  }
}

void ReadJson(std::string& out, const ReadExplanation& r, int bits, int order) {
  JsonMembers m(out);
  m.String("input", InputName(r.inputType));
  m.String("text", r.text);
  if (r.inputType == kInputDecimal) {
    const DecimalReading& d = r.decimal;
    // Both keys are written even when no number was read, so the set of members stays the same for
    // every decimal input.
    if (d.kind == DecimalReading::Kind::kNothing) {
      m.Null("number");
      m.Null("number_column");
    } else {
      m.String("number", d.number);
      m.Number("number_column", static_cast<long long>(d.column));
    }
    IgnoredJson(m, d.ignored);
  } else {
    m.Number("bits", bits);
    m.String("order", order == kOrderMemory ? "memory" : "register");
    // Another name for the string that `m` writes to, so the array has to be closed before the
    // next call of m.Key.
    std::string& groups = m.Key("groups");
    groups += '[';
    for (const GroupRead& g : r.words.groups) {
      // Compares addresses and not contents, since two groups can hold the same text and value.
      if (&g != &r.words.groups.front()) groups += ", ";
      // Lives for one pass of the loop, so its closing brace is written before the next comma or
      // the closing bracket.
      JsonMembers gm(groups);
      gm.Number("column", static_cast<long long>(g.column));
      gm.String("text", g.text);
      gm.Number("word", g.word);
      gm.String("value", StringPrintf("%04X", static_cast<unsigned>(g.value)));
    }
    groups += ']';
    std::string& missing = m.Key("missing_words");
    missing += '[' + WordList(r.words.missing) + ']';
    IgnoredJson(m, r.words.ignored);
  }
  PatternJson(m.Key("fields"), r.pattern);
  LossJson(m, r.loss);
  m.String("note", r.note);
}

void WorkingJson(std::string& out, const WorkingFields& w) {
  JsonMembers m(out);
  m.Number("sign", w.sign);
  m.String("exponent_field_hex", StringPrintf("%04X", w.exponentField));
  m.Number("exponent_field", w.exponentField);
  m.OptionalNumber("exponent", w.unbiasedExponent);
  m.String("fraction_hex", StringPrintf("%016llX", static_cast<unsigned long long>(w.fraction)));
  m.String("class", WorkingClassName(w.kind));
  if (w.value) {
    m.String("exact", w.value->IsZero() ? (w.sign != 0 ? "-0" : "0") : w.value->Fixed());
  } else {
    m.Null("exact");
  }
}

void ResultJson(std::string& out, const ResultExplanation& r) {
  JsonMembers m(out);
  PatternJson(m.Key("fields"), r.fields);
  // Empty text stands for a result without a shortest form; the key stays, with null.
  if (!r.shortest.empty()) {
    m.String("shortest", r.shortest);
  } else {
    m.Null("shortest");
  }
  LossJson(m, r.loss);
  m.String("note", r.note);
}

}  // namespace

// Follows the conversion from input to output, and each line brings its own leading line break, so
// nothing is needed between the parts.
void AppendExplanationText(std::string& out, const Explanation& e, int bits, int order) {
  ReadLines(out, e.read, bits, order);
  WorkingLines(out, e.working);
  for (const ResultExplanation& r : e.results) ResultLines(out, r, order);
}

// Begins with a comma, so `out` must end inside an open object that already has at least one
// member; the caller closes that object.
void AppendExplanationJson(std::string& out, const Explanation& e, int bits, int order) {
  out += ", ";
  JsonString(out, "read");
  out += ": ";
  ReadJson(out, e.read, bits, order);
  out += ", ";
  JsonString(out, "working");
  out += ": ";
  WorkingJson(out, e.working);
  out += ", ";
  JsonString(out, "explain");
  out += ": ";
  // Holds the results and is closed when this function returns, before the caller writes the outer
  // brace.
  JsonMembers m(out);
  for (const ResultExplanation& r : e.results) ResultJson(m.Key(r.key), r);
}

void AppendExplanation(std::string& out, const FormState& form, bool json) {
  const Explanation e = Explain(form);
  // The width is that of the input pattern and does not depend on the results, which are explained
  // in all their formats either way.
  const int bits = form.m_nInputBits == kBits32 ? 32 : 64;
  if (!json) {
    AppendExplanationText(out, e, bits, form.m_nWordOrder);
    return;
  }
  // The explanation's keys join the results' object before its closing brace.
  if (!out.empty() && out.back() == '}') out.pop_back();
  AppendExplanationJson(out, e, bits, form.m_nWordOrder);
  // The "explain" object was closed on return from the call above, so this brace replaces the one
  // taken off the results' object.
  out += '}';
}
