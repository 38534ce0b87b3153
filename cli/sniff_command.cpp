// kelvarin-cli sniff: which format and byte order a file most likely holds, ranked.
#include "sniff_command.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <kelvarin/byte_stream.h>
#include "file_operands.h"
#include "json_writer.h"
#include "messages.h"
#include "sniff.h"

namespace kelvarin::cli {

namespace {

constexpr int kStandardOutput = 1;

// to_chars writes a point as decimal separator whatever the locale, which JSON numbers need. The
// buffer takes 64 characters, so a score near -1e300, with its 300 digits, has to be screened out
// beforehand, as the rows of both reports do.
std::string Fixed(double value, int decimals) {
  char text[64];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

// Text already as wide as the column comes back unchanged: it is not cut, and no blank then parts
// it from the next column.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string SegyText(const SegyFinding& segy) {
  return "SEG-Y revision " + std::to_string(segy.revisionMajor) + "." +
         std::to_string(segy.revisionMinor) + ", sample format code " +
         std::to_string(segy.formatCode) + " (" +
         (segy.meaning.empty() ? std::string("not a sample format code") : segy.meaning) + "), " +
         OrderName(segy.order) + "-endian, first trace at byte " + std::to_string(segy.firstTrace) +
         (segy.format ? std::string("; kelvarin-cli segy info tells more") : std::string());
}

std::string ReportText(const SniffReport& report, std::size_t top) {
  std::string text;
  if (report.segy) text += SegyText(*report.segy) + "\n";
  // Starts at the length of the heading "format" and grows to the longest name in kFormats, not
  // just those ranked, so the columns stand in the same place for every input.
  std::size_t formatWidth = 6;
  for (const Format& format : kFormats)
    formatWidth = std::max(formatWidth, std::string(format.name).size());
  // These widths must match those of the rows below.
  text += Padded("rank", 6) + Padded("format", formatWidth + 2) + Padded("endian", 8) +
          Padded("offset", 8) + Padded("score", 8) + Padded("plausible", 11) + "first values\n";
  for (std::size_t i = 0; i < std::min(top, report.ranked.size()); ++i) {
    const Hypothesis& h = report.ranked[i];
    // Without elements, or with a score at or below -1e300, there is no score to show: the row
    // gets "-" here and null in the JSON.
    const bool scored = h.elements > 0 && h.score > -1e300;
    // The share is scaled to a percentage, so 0.9876 is shown as 98.8%, while the JSON keeps the
    // fraction 0.9876.
    text += Padded(std::to_string(i + 1), 6) + Padded(FormatName(h.format), formatWidth + 2) +
            Padded(ElementOrderName(h.format, h.order), 8) + Padded(std::to_string(h.offset), 8) +
            Padded(scored ? Fixed(h.score, 3) : "-", 8) +
            Padded(Fixed(100 * h.plausible, 1) + "%", 11) + Joined(h.samples);
    while (text.back() == ' ') text.pop_back();
    // The padding of the last filled column is gone by now; that trimming stops at the "%" at the
    // latest, so it can't reach into the line before.
    text += '\n';
  }
  // Text takes precedence over a weak score, so at most one closing remark is written, and none
  // when the best hypothesis convinces.
  if (report.text) {
    text +=
        "no hypothesis is convincing: the file holds text (printable characters in lines), "
        "not binary numbers\n";
  } else if (!report.convincing) {
    text += "no hypothesis is convincing: the best scores " +
            (report.ranked.empty() || report.ranked[0].elements == 0
                 ? std::string("nothing: the file holds no whole element")
                 : Fixed(report.ranked[0].score, 3) + " bits per byte") +
            ", below " + Fixed(kConvincingScore, 2) + "\n";
  }
  return text;
}

// The file name and the meaning go through AppendJsonString; the remaining strings are put between
// quotes as they are, so they must hold nothing that JSON escapes.
std::string ReportJson(const SniffReport& report, const std::string& name, std::size_t top) {
  std::string json = "{\"file\": ";
  AppendJsonString(json, name);
  json += ", \"bytes\": " + std::to_string(report.bytes) + ", \"segy\": ";
  if (report.segy) {
    const SegyFinding& segy = *report.segy;
    // The revision is a string because as a number 1.10 would be the same as 1.1.
    json += "{\"revision\": \"" + std::to_string(segy.revisionMajor) + "." +
            std::to_string(segy.revisionMinor) +
            "\", \"format_code\": " + std::to_string(segy.formatCode) + ", \"meaning\": ";
    AppendJsonString(json, segy.meaning);
    json += ", \"endian\": \"" + std::string(OrderName(segy.order)) +
            "\", \"first_trace\": " + std::to_string(segy.firstTrace) + "}";
  } else {
    json += "null";
  }
  json += std::string(", \"text\": ") + (report.text ? "true" : "false") +
          ", \"convincing\": " + (report.convincing ? "true" : "false") + ", \"hypotheses\": [";
  for (std::size_t i = 0; i < std::min(top, report.ranked.size()); ++i) {
    const Hypothesis& h = report.ranked[i];
    const bool scored = h.elements > 0 && h.score > -1e300;
    json += std::string(i == 0 ? "" : ", ") + "{\"format\": \"" + FormatName(h.format) +
            "\", \"endian\": \"" + ElementOrderName(h.format, h.order) +
            "\", \"offset\": " + std::to_string(h.offset) +
            ", \"score\": " + (scored ? Fixed(h.score, 3) : "null") +
            ", \"plausible\": " + Fixed(h.plausible, 4) +
            ", \"elements\": " + std::to_string(h.elements) + ", \"values\": [";
    for (std::size_t k = 0; k < h.samples.size(); ++k) {
      // Values are quoted since JSON has no number for a NaN or an infinity.
      json += std::string(k == 0 ? "" : ", ") + "\"" + h.samples[k] + "\"";
    }
    json += "]}";
  }
  return json + "]}\n";
}

}  // namespace

int RunSniff(const SniffRequest& request) {
  FileOperands input;
  if (!OpenInput(request.file, input)) return 1;
  ByteReader& in = *input.in;
  const std::string& name = input.inName;
  const SniffReport report = Sniff(in, 4, request.top);
  // Closing comes before the check of Failed, so an error that shows up only on closing counts
  // too. The report is already computed by then, but after a failure none of it is printed.
  if (input.inFile) in.Close();
  if (in.Failed()) {
    Complain(in.Error());
    return 1;
  }
  ByteWriter out(kStandardOutput, "standard output");
  const std::string text =
      request.json ? ReportJson(report, name, request.top) : ReportText(report, request.top);
  // Close is part of the test because buffered output may fail only when it is flushed; after a
  // failed Write it is not called.
  if (!out.Write(text) || !out.Close()) {
    Complain(out.Error());
    return 1;
  }
  return 0;
}

}  // namespace kelvarin::cli
