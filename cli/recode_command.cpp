// kelvarin-cli recode: whole files of numbers converted between the registry's formats.
#include "recode_command.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <kelvarin/byte_stream.h>
#include <kelvarin/output_file.h>
#include <kelvarin/prefix_source.h>
#include <kelvarin/recode_stream.h>
#include <kelvarin/segy.h>
#include "file_operands.h"
#include "messages.h"
#include "progress.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

// A smaller file is through before a progress line would tell anything.
constexpr std::uint64_t kProgressAbove = std::uint64_t{64} << 20;

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The input did not end with a whole element: what is left of the output, said in the message.
// `written` names where the whole elements before went, if they went anywhere.
std::string TrailingMessage(const RecodeRequest& request, const std::string& inName,
                            const StreamEnd& end, const std::string& written) {
  const RecodeSpec& spec = request.spec;
  const std::size_t size = ElementSize(spec.from);
  std::string message = inName + ": " +
                        Counted(end.trailingBytes, "trailing byte", "trailing bytes") +
                        " at offset " + std::to_string(end.offset) + " (" + FormatName(spec.from) +
                        " elements are " + std::to_string(size) + " bytes); ";
  if (written.empty()) return message + request.out + " is left as it was";
  const std::uint64_t elements = end.elements;
  return message + "the " + Counted(elements, "whole element", "whole elements") + " before " +
         (end.trailingBytes == 1 ? "it" : "them") + (elements == 1 ? " was" : " were") +
         " written to " + written;
}

// The steps that the request's --skip, --count and --record make.
RecordLayout LayoutOf(const RecodeRequest& request) {
  RecordLayout layout;
  if (request.skip > 0) layout.head.push_back(Copy(request.skip));
  if (request.count) {
    layout.head.push_back(Convert(*request.count));
    layout.head.push_back(Copy(LayoutStep::kRest));
  } else if (request.recordHead) {
    if (*request.recordHead > 0) layout.record.push_back(Copy(*request.recordHead));
    layout.record.push_back(Convert(request.recordElements));
  } else {
    layout.head.push_back(ConvertRest());
  }
  return layout;
}

// The input ended inside the head or a record: which, where it begins, and what is left of the
// output. `total` is the length of the input.
std::string IncompleteMessage(const RecodeRequest& request, const std::string& inName,
                              std::uint64_t total, const std::string& written) {
  std::string message = inName + ": ";
  const std::uint64_t size = ElementSize(request.spec.from);
  const std::uint64_t headBytes = request.skip + (request.count ? *request.count * size : 0);
  if (!request.recordHead || total < request.skip) {
    message += "ends at offset " + std::to_string(total) + ", inside the " +
               std::to_string(headBytes) + " bytes that --skip and --count take";
  } else {
    const std::uint64_t recordBytes = *request.recordHead + request.recordElements * size;
    const std::uint64_t start = request.skip + (total - request.skip) / recordBytes * recordBytes;
    message += "an incomplete record at offset " + std::to_string(start) + ": " +
               Counted(total - start, "byte", "bytes") + " of the " + std::to_string(recordBytes) +
               " that --record " + std::to_string(*request.recordHead) + ":" +
               std::to_string(request.recordElements) + " takes";
  }
  if (written.empty()) return message + "; " + request.out + " is left as it was";
  return message + "; the bytes before it were written to " + written;
}

void StartProgress(const RecodeRequest& request, const ByteSource& in, Progress& progress) {
  if (!request.progress || !StandardErrorIsTerminal()) return;
  const std::optional<std::uint64_t> size = in.Size();
  if (size && *size > kProgressAbove) progress.Start(*size);
}

}  // namespace

int RunRecode(const RecodeRequest& request) {
  WatchInterrupts();  // before anything is written, standard output too
  FileOperands operands;
  if (!OpenOperands(request.in, request.out, operands)) return 1;
  const bool inFile = operands.inFile;
  const bool outFile = operands.outFile;
  const std::string& inName = operands.inName;
  const std::string& outName = operands.outName;
  ByteReader& file = *operands.in;
  OutputFile& output = operands.output;
  ByteWriter& out = *operands.out;
  // Only once OUT is known to be writable is anything read.
  // A SEG-Y file's headers would be converted as samples: said, and done as asked.
  PrefixSource in(file, segy::kFileHeaderBytes);
  if (segy::LooksLikeSegy(in.Prefix())) {
    Complain("warning: " + inName + " starts with SEG-Y textual and binary headers, which " +
             "recode converts as samples like every other byte; kelvarin-cli segy recode " +
             "converts the traces' samples and keeps the headers");
  }

  RecodeCounts counts;
  Progress progress;
  StartProgress(request, in, progress);
  const RecordLayout layout = LayoutOf(request);
  const StreamEnd end = RecodeStream(
      request.spec, layout, in, out, counts,
      [&progress](std::uint64_t done, std::optional<std::uint64_t>) { progress.Advance(done); });
  progress.Clear();
  // IN may be OUT itself, which Windows replaces only once no one has it open.
  if (inFile) file.Close();

  switch (end.outcome) {
    case StreamOutcome::kWriteFailed:
      Complain(out.Error());
      return 1;
    case StreamOutcome::kReadFailed:
      Complain(in.Error());
      return 1;
    case StreamOutcome::kPartialElement:
    case StreamOutcome::kIncompleteRecord: {
      const bool replaced = outFile && output.Replaces();
      // After --skip alone, a partial element is told as in a file of elements only.
      const bool elementsOnly =
          !request.count && !request.recordHead &&
          (request.skip == 0 || end.outcome == StreamOutcome::kPartialElement);
      Complain(elementsOnly ? TrailingMessage(request, inName, end, replaced ? "" : outName)
                            : IncompleteMessage(request, inName, end.offset + end.trailingBytes,
                                                replaced ? "" : outName));
      return 1;
    }
    case StreamOutcome::kRecodeFailed:
      Complain(inName + ": " + StatusText(end.recodeStatus));
      return 1;
    case StreamOutcome::kCountRefused:  // no counted step in recode's layouts
    case StreamOutcome::kInvalidLayout:
      Complain(inName + ": the layout cannot be run: " + LayoutProblem(layout));
      return 1;
    case StreamOutcome::kDone:
      break;
  }
  std::string error;
  if (outFile ? !output.Commit(out, error) : !out.Close()) {
    Complain(outFile ? error : out.Error());
    return 1;
  }
  if (request.summary) {
    const std::string summary =
        request.json ? SummaryJson(request.spec, counts) : SummaryText(request.spec, counts);
    std::fputs(summary.c_str(), stderr);
  }
  return 0;
}

}  // namespace kelvarin::cli
