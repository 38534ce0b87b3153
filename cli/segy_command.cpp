// kelvarin-cli segy info and segy recode: what a SEG-Y file's headers say, and its samples
// converted between IBM and IEEE floats.
#include "segy_command.h"

#include <cstdio>
#include <string>

#include <kelvarin/output_file.h>
#include "file_operands.h"
#include "json_writer.h"
#include "messages.h"
#include "progress.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

// Carries out the two segy commands, from a parsed request to an exit status. Info reads the
// headers, walks the traces and only then formats and prints, so a failed read leaves no partial
// report on standard output. Recode streams the samples from one operand to the other, and commits
// or closes the output only after the conversion ended well; the summary comes last. Failures are
// told through Complain and give status 1. Info also returns 1 after a full report when the layout
// does not fit.
constexpr int kStandardOutput = 1;

// A smaller file is through before a progress line would tell anything.
constexpr std::uint64_t kProgressAbove = std::uint64_t{64} << 20;

std::string Revision(const segy::FileHeader& header) {
  return std::to_string(header.revisionMajor) + "." + std::to_string(header.revisionMinor);
}

// A code without a row in the table still gets words, so the report can show a header whose format
// code is unknown.
std::string FormatMeaning(int code) {
  const segy::SampleCode* row = segy::SampleCodeOf(code);
  return row != nullptr ? row->meaning : "not a sample format code";
}

// The lines follow a fixed order, and the range of samples is the only one that may be missing. A
// problem of the layout does not shorten the report; it is told at the end, beside the size.
std::string InfoText(const segy::FileHeader& header, const segy::TraceWalk& walk,
                     std::uint64_t size) {
  std::string text;
  const auto line = [&text](const char* name, const std::string& value) {
    text += std::string(name) + ": " + value + "\n";
  };
  line("revision", Revision(header));
  line("byte order", std::string(OrderName(header.order)) + "-endian (" +
                         segy::EvidenceText(header.evidence) + ")");
  line("textual header", segy::EncodingName(header.encoding));
  line("extended textual headers",
       std::to_string(header.extendedTextualHeaders) +
           (header.extendedTextVariable ? " (up to the ((SEG: EndText)) stanza)" : ""));
  line("sample format",
       std::to_string(header.formatCode) + " (" + FormatMeaning(header.formatCode) + ")");
  line("samples per trace", std::to_string(header.samplesPerTrace));
  line("sample interval", std::to_string(header.sampleInterval) + " microseconds");
  line("fixed-length traces", header.fixedLength ? "yes" : "no");
  // With fixed-length traces the range would repeat the samples per trace, and with no traces the
  // minimum and maximum describe nothing. The JSON form writes both in every case.
  if (!header.fixedLength && walk.traces > 0) {
    line("samples in a trace",
         std::to_string(walk.minSamples) + " to " + std::to_string(walk.maxSamples));
  }
  line("traces", std::to_string(walk.traces));
  line("extended trace headers per trace", std::to_string(header.extendedTraceHeaders));
  line("trailer stanzas", std::to_string(header.trailerStanzas));
  line("first trace at byte", std::to_string(header.firstTrace));
  line("size",
       std::to_string(size) + " bytes, " +
           (walk.problem ? "which the layout does not fit: " + segy::ProblemText(*walk.problem)
                         : std::string("as the layout says")));
  return text;
}

// Unlike the text, this writes every key on every run, so a program reading it need not test for
// missing ones.
std::string InfoJson(const segy::FileHeader& header, const segy::TraceWalk& walk,
                     std::uint64_t size) {
  std::string text;
  {
    // The inner block ends the object's life before `text` is returned; the closing of the object
    // must come before the line end.
    JsonObject info(text);
    info.String("revision", Revision(header));
    info.String("byte_order", OrderName(header.order));
    info.String("byte_order_evidence", segy::EvidenceText(header.evidence));
    info.String("textual_header", segy::EncodingName(header.encoding));
    info.Number("extended_textual_headers", static_cast<long long>(header.extendedTextualHeaders));
    info.Boolean("extended_textual_headers_variable", header.extendedTextVariable);
    info.Number("format_code", header.formatCode);
    info.String("format", FormatMeaning(header.formatCode));
    info.Number("samples_per_trace", header.samplesPerTrace);
    info.Number("sample_interval", header.sampleInterval);
    info.Boolean("fixed_length", header.fixedLength);
    info.Number("min_samples", static_cast<long long>(walk.minSamples));
    info.Number("max_samples", static_cast<long long>(walk.maxSamples));
    info.Number("traces", static_cast<long long>(walk.traces));
    info.Number("extended_trace_headers", static_cast<long long>(header.extendedTraceHeaders));
    info.Number("trailer_stanzas", static_cast<long long>(header.trailerStanzas));
    info.Number("first_trace", static_cast<long long>(header.firstTrace));
    info.Number("size", static_cast<long long>(size));
    info.Boolean("size_agrees", !walk.problem);
    // Null exactly when "size_agrees" is true, as both come from the same optional.
    info.StringOrNull(
        "problem", walk.problem ? std::optional(segy::ProblemText(*walk.problem)) : std::nullopt);
  }
  return text + "\n";
}

}  // namespace

int RunSegyInfo(const SegyInfoRequest& request) {
  std::string error;
  const int fd = OpenForReading(request.file, error);
  if (fd < 0) {
    Complain(error);
    return 1;
  }
  ByteReader in(fd, request.file);
  // An input whose size cannot be told is reported as 0 bytes.
  const std::uint64_t size = in.Size().value_or(0);
  std::vector<std::byte> bytes;
  const segy::ReadOptions options{request.order, std::nullopt};
  // `bytes` keeps what was read from the input. The second attempt below parses it again and the
  // walk starts from it, so it must live on and stay unchanged between these calls.
  segy::HeadRead read = segy::ReadFileHeader(in, options, bytes);
  std::optional<segy::Problem> sizeProblem;
  if (!read.header && !in.Failed()) {
    // The headers may be whole and only the file's size not agree with them: read them again
    // without it, to tell what they say beside the problem.
    sizeProblem = read.problem;
    // This works on the bytes already in memory and reads nothing more from the input. A header
    // found now is reported together with the first attempt's problem.
    read = segy::ReadFileHeader(bytes, false, std::nullopt, options);
  }
  if (!read.header) {
    in.Close();
    // If the reader did not fail, the block above ran, so `sizeProblem` was set from the first
    // attempt. That problem is the one told, not the one of the second attempt.
    Complain(in.Failed() ? in.Error() : request.file + ": " + segy::ProblemText(*sizeProblem));
    return 1;
  }
  segy::TraceWalk walk = segy::WalkTraces(*read.header, bytes, in);
  // The problem found with the headers takes the place of whatever the walk found, so the report
  // names the earlier cause.
  if (sizeProblem) walk.problem = sizeProblem;
  in.Close();
  // Checked before anything is formatted: after a failed read the counts of the walk may cover
  // only part of the file.
  if (in.Failed()) {
    Complain(in.Error());
    return 1;
  }
  const std::string text =
      request.json ? InfoJson(*read.header, walk, size) : InfoText(*read.header, walk, size);
  ByteWriter out(kStandardOutput, "standard output");
  // Close is checked too, since a write error may show only then.
  if (!out.Write(text) || !out.Close()) {
    Complain(out.Error());
    return 1;
  }
  // The report has been printed in full by now; the status lets a script tell a file that does not
  // fit without reading the text.
  return walk.problem ? 1 : 0;
}

int RunSegyRecode(const SegyRecodeRequest& request) {
  FileOperands operands;
  if (!OpenOperands(request.in, request.out, operands)) return 1;
  const bool inFile = operands.inFile;
  const bool outFile = operands.outFile;
  const std::string& inName = operands.inName;
  const std::string& outName = operands.outName;
  ByteReader& in = *operands.in;
  OutputFile& file = operands.output;
  ByteWriter& out = *operands.out;

  RecodeCounts counts;
  Progress progress;
  // A progress line needs a terminal, a known size and more than 64 MiB of input (67,108,864
  // bytes). A pipe without a size shows none.
  if (request.progress && StandardErrorIsTerminal()) {
    const std::optional<std::uint64_t> size = in.Size();
    if (size && *size > kProgressAbove) progress.Start(*size);
  }
  const segy::RecodeResult result = segy::RecodeFile(
      request.recode, in, out, counts,
      [&progress](std::uint64_t done, std::optional<std::uint64_t>) { progress.Advance(done); });
  // Cleared before any message or summary, which go to the same terminal and would otherwise run
  // into the progress line.
  progress.Clear();
  // IN may be OUT itself, which Windows replaces only once no one has it open.
  if (inFile) in.Close();

  if (result.problem) {
    // An output that replaces a file is untouched until Commit, which this path never reaches. For
    // standard output, or an output that does not replace, the converted bytes have already gone
    // out, and the message says so.
    const bool kept = outFile && file.Replaces();
    Complain(inName + ": " + segy::ProblemText(*result.problem) +
             (kept ? "; " + request.out + " is left as it was"
                   : "; what came before it was written to " + outName));
    return 1;
  }
  // Reached only without a layout problem. Each failure takes its message from the stream that
  // failed, and all return before Commit.
  switch (result.end.outcome) {
    case StreamOutcome::kWriteFailed:
      Complain(out.Error());
      return 1;
    case StreamOutcome::kReadFailed:
      Complain(in.Error());
      return 1;
    case StreamOutcome::kRecodeFailed:
      Complain(inName + ": " + StatusText(result.end.recodeStatus));
      return 1;
    case StreamOutcome::kDone:
      break;
    default:  // the layout's ends are problems of the file
      Complain(inName + ": the traces do not fit the layout");
      return 1;
  }
  std::string error;
  // A file takes its final place through Commit, which reports in `error`; standard output is only
  // closed, and its error stays with the writer.
  if (outFile ? !file.Commit(out, error) : !out.Close()) {
    Complain(outFile ? error : out.Error());
    return 1;
  }
  // Written after the output is complete, so a summary on standard error means that the run
  // succeeded.
  if (request.summary) {
    const std::string summary =
        request.json ? SummaryJson(result.spec, counts) : SummaryText(result.spec, counts);
    std::fputs(summary.c_str(), stderr);
  }
  return 0;
}

}  // namespace kelvarin::cli
