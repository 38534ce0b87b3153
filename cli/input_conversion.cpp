// One input text through the conversion and into the output, as both the single-text and the
// batch mode take it.
#include "input_conversion.h"

#include <bit>

#include <kelvarin/conversion.h>
#include <kelvarin/decimal_text.h>
#include "codec.h"
#include "explain.h"
#include "format_report.h"
#include "pattern_input.h"
#include "pattern_text.h"

namespace kelvarin::cli {

namespace {

// The order a pattern of a format is read and written in: the bytes, or as the dialog treats its
// own patterns, the memory order for formats kept little-endian and register order for the others.
PatternOrder OrderOf(const CliRequest& request, const FormState& form, const Format& format) {
  // A request for bytes wins over the word order set in the form.
  if (request.bytes) return PatternOrder::kBytes;
  return form.m_nWordOrder == kOrderMemory && format.usualOrder == ByteOrder::kLittle
             ? PatternOrder::kMemory
             : PatternOrder::kRegister;
}

// What the input stands for, exactly: the decimal text's number, or the pattern read.
ExactSource SourceOfDecimal(const FormState& form, const InputReading& reading) {
  // `number` takes only the part of the input that was read as a number, cut out by offsets, so
  // m_strInput must still be the text that `reading` was made from. If no number was read, it
  // stays as it was.
  ExactSource source;
  source.decimal = true;
  const DecimalRead& read = reading.number;
  if (read.read) {
    source.number = form.m_strInput.substr(read.span.begin, read.span.end - read.span.begin);
  }
  // For a text too long to hold exactly: its binary64 value.
  source.value = recode::Decode(FormatOf(ArrayFormat::kBinary64),
                                std::bit_cast<std::uint64_t>(reading.decimal));
  return source;
}

// The value comes from the pattern's bits alone; the fields for decimal text are left as they
// start.
ExactSource SourceOfPattern(const Format& format, recode::RegisterImage image) {
  ExactSource source;
  source.value = recode::Decode(format, image);
  return source;
}

// The dialog's own pattern input: the pattern its reading filled.
ExactSource SourceOfDialogPattern(const FormState& form, const InputReading& reading) {
  // Any type other than Intel is taken for hexadecimal floating point here, so decimal input must
  // not be passed in; ConvertInput sends that to SourceOfDecimal.
  const bool bits32 = form.m_nInputBits == kBits32;
  if (form.m_nInputType == kInputIntel) {
    return bits32 ? SourceOfPattern(FormatOf(ArrayFormat::kBinary32), Pattern32(reading.words))
                  : SourceOfPattern(FormatOf(ArrayFormat::kBinary64), Pattern64(reading.words));
  }
  return bits32 ? SourceOfPattern(FormatOf(ArrayFormat::kHfpShort), Pattern32(reading.words))
                : SourceOfPattern(FormatOf(ArrayFormat::kHfpLong), Pattern64(reading.words));
}

// One text for each format asked, in the order of the request. The reports run parallel to the
// texts or are empty.
struct Shown {
  std::vector<ShownText> texts;
  std::vector<ResultReport> reports;  // with --explain
};

// Each format is written from the same exact source and not from another result, so no rounding is
// carried from one format to the next.
Shown WriteShown(const CliRequest& request, const FormState& form, const ExactSource& source) {
  Shown shown;
  for (const ArrayFormat id : request.shown) {
    const Format& format = FormatOf(id);
    const WriteOutcome written = WriteSource(format, source);
    shown.texts.push_back(
        {format.name, PatternText(format, OrderOf(request, form, format), written.image)});
    if (request.explain) {
      shown.reports.push_back(ReportOfShown(format, written, source));
      shown.reports.back().against = "result - input";
    }
  }
  return shown;
}

// Moves the reports out of `shown`, which must not be used for them afterwards. A null
// `explanation` means that none was asked for.
void Append(std::string& out, ResultStyle style, const FormState& form, Shown& shown,
            Explanation* explanation) {
  if (explanation) explanation->shown = std::move(shown.reports);
  AppendRecord(out, style, form, shown.texts, explanation);
}

// A pattern read by its format's width and the order asked.
ConvertedInput ConvertPattern(const CliRequest& request, FormState& form, ResultStyle style,
                              std::string& out) {
  ConvertedInput converted;
  PatternInputRead read;
  // ConvertInput calls this only when patternFormat is set, so it can be dereferenced.
  read.format = &FormatOf(*request.patternFormat);
  read.order = OrderOf(request, form, *read.format);
  const int groups = PatternGroupCount(*read.format, read.order);
  const int digits = PatternGroupDigits(*read.format, read.order);
  // An empty text ends here with the initial outcome and nothing added to `out`. With strict it
  // goes on, so that the check judges it.
  if (form.m_strInput.empty() && !request.strict) return converted;
  read.groups = ReadGroups(form.m_strInput, groups, digits);
  // The check stands before the results are written, so a rejected input adds nothing to `out`.
  if (request.strict) {
    converted.check = CheckWholeGroups(form.m_strInput, read.groups, groups, digits);
    if (!converted.check.whole) {
      converted.outcome = InputOutcome::kRejected;
      return converted;
    }
  }
  converted.outcome = InputOutcome::kConverted;
  // From here on the pattern is a register image, and the order it was read in no longer affects
  // its value.
  read.image = PatternOfGroups(*read.format, read.order, read.groups);
  CExtReal value;
  const double decimal = LoadPattern(*read.format, read.image, value);
  WriteResults(form, value, decimal);
  if (request.bytes) WriteResultsAsBytes(form, value);
  // Set after WriteResults, so that the shortest text is the one that stands.
  if (request.shortest) form.m_strDecimal = ShortestDecimal(decimal);
  // Taken from the pattern itself and not from `decimal`, which as a double could have lost digits
  // of a wider format.
  Shown shown = WriteShown(request, form, SourceOfPattern(*read.format, read.image));
  if (request.explain) {
    Explanation explanation = ExplainPattern(form, read, value);
    Append(out, style, form, shown, &explanation);
  } else {
    Append(out, style, form, shown, nullptr);
  }
  return converted;
}

}  // namespace

// True when nothing asked for changes what is computed or written. A new option that does so must
// be added here, or ConvertInput's short path would ignore it.
bool PlainResults(const CliRequest& request) {
  return !request.patternFormat && !request.json && !request.strict && !request.explain &&
         !request.shortest && !request.bytes && request.shown.empty();
}

// A pattern format takes its own path whatever the form's input type says. The outcome keeps its
// initial value when there was nothing to convert, and `out` then gains nothing.
ConvertedInput ConvertInput(const CliRequest& request, FormState& form, ResultStyle style,
                            std::string& out) {
  if (request.patternFormat) return ConvertPattern(request, form, style, out);
  ConvertedInput converted;
  CExtReal value;
  // The short path for plain tabbed results: they go straight to `out` without WriteResults, so a
  // caller must not count on finding them in the form's result fields.
  if (style == ResultStyle::kTabbed && PlainResults(request)) {
    double decimal = 0;
    if (!LoadInput(form, value, decimal)) return converted;
    converted.outcome = InputOutcome::kConverted;
    AppendTabbedResults(out, value, decimal, form.m_nWordOrder);
    return converted;
  }
  const InputReading reading = ReadInput(form, value);
  // With strict, an empty input is not passed over but goes to the check below.
  if (reading.empty && !request.strict) return converted;
  if (request.strict) {
    converted.check = CheckWholeReading(form, reading);
    if (!converted.check.whole) {
      converted.outcome = InputOutcome::kRejected;
      return converted;
    }
  }
  converted.outcome = InputOutcome::kConverted;
  WriteResults(form, value, reading.decimal);
  if (request.bytes) WriteResultsAsBytes(form, value);
  if (request.shortest) form.m_strDecimal = ShortestDecimal(reading.decimal);
  Shown shown;
  // The exact source is built only when a format asks for it; otherwise `shown` stays empty and
  // adds nothing to the record.
  if (!request.shown.empty()) {
    shown = WriteShown(request, form,
                       form.m_nInputType == kInputDecimal ? SourceOfDecimal(form, reading)
                                                          : SourceOfDialogPattern(form, reading));
  }
  if (request.explain) {
    Explanation explanation = Explain(form, reading, value);
    // Explain is not given the request, so the flag is set here; ExplainPattern gets the order
    // with `read`.
    explanation.bytes = request.bytes;
    Append(out, style, form, shown, &explanation);
  } else {
    Append(out, style, form, shown, nullptr);
  }
  return converted;
}

}  // namespace kelvarin::cli
