// kelvarin-cli recode: whole files of numbers converted between the four formats.
#include "recode_command.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "byte_stream.h"
#include "messages.h"
#include "output_file.h"
#include "progress.h"
#include "recode_command_line.h"
#include "recode_run.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr const char* kStandardOutputName = "standard output";

// A smaller file is through before a progress line would tell anything.
constexpr std::uint64_t kProgressAbove = std::uint64_t{64} << 20;

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The input did not end with a whole element: what is left of the output, said in the message.
// `written` names where the whole elements before went, if they went anywhere.
std::string TrailingMessage(const RecodeRequest& request, const std::string& inName,
                            const RecodeEnd& end, const std::string& written) {
  const RecodeSpec& spec = request.spec;
  const std::size_t size = ElementSize(spec.from);
  std::string message =
      inName + ": " + Counted(end.trailingBytes, "trailing byte", "trailing bytes") +
      " at offset " + std::to_string(end.wholeBytes) + " (" + FormatName(spec.from) +
      " elements are " + std::to_string(size) + " bytes); ";
  if (written.empty()) return message + request.out + " is left as it was";
  const std::uint64_t elements = end.wholeBytes / size;
  return message + "the " + Counted(elements, "whole element", "whole elements") + " before " +
         (end.trailingBytes == 1 ? "it" : "them") + (elements == 1 ? " was" : " were") +
         " written to " + written;
}

void StartProgress(const RecodeRequest& request, int inFd, Progress& progress) {
  if (!request.progress || !StandardErrorIsTerminal()) return;
  const std::optional<std::uint64_t> size = RegularFileSize(inFd);
  if (size && *size > kProgressAbove) progress.Start(*size);
}

int Run(const RecodeRequest& request) {
  std::string error;
  const bool inFile = request.in != "-";
  const int inFd = inFile ? OpenForReading(request.in, error) : kStandardInput;
  if (inFd < 0) {
    Complain(error);
    return 1;
  }
  const std::string inName = inFile ? request.in : "standard input";
  ByteReader in(inFd, inName);

  const bool outFile = request.out != "-";
  OutputFile file;
  const int outFd = outFile ? file.Open(request.out, error) : kStandardOutput;
  if (outFd < 0) {
    in.Close();
    Complain(error);
    return 1;
  }
  const std::string outName = outFile ? request.out : kStandardOutputName;
  ByteWriter out(outFd, outName);

  RecodeCounts counts;
  Progress progress;
  StartProgress(request, inFd, progress);
  const RecodeEnd end = RecodeStream(request.spec, in, out, progress, counts);
  progress.Clear();
  // IN may be OUT itself, which Windows replaces only once no one has it open.
  if (inFile) in.Close();

  // A chunk is read while the one before is written: a write that failed came first.
  if (out.Failed()) {
    Complain(out.Error());
  } else if (in.Failed()) {
    Complain(in.Error());
  } else if (end.trailingBytes > 0) {
    const bool replaced = outFile && file.Replaces();
    Complain(TrailingMessage(request, inName, end, replaced ? "" : outName));
  } else if (outFile ? !file.Commit(out, error) : !out.Close()) {
    Complain(outFile ? error : out.Error());
  } else {
    if (request.summary) {
      const std::string summary =
          request.json ? SummaryJson(request.spec, counts) : SummaryText(request.spec, counts);
      std::fputs(summary.c_str(), stderr);
    }
    return 0;
  }
  return 1;
}

}  // namespace

int RunRecodeCommand(int argc, const char* const* argv) {
  const RecodeParse parse = ParseRecodeCommandLine(argc, argv);
  switch (parse.action) {
    case RecodeParse::Action::kUsageError:
      Complain(parse.text + " (kelvarin-cli recode --help lists the options)");
      return 2;
    case RecodeParse::Action::kPrint: {
      ByteWriter out(kStandardOutput, kStandardOutputName);
      if (out.Write(parse.text) && out.Close()) return 0;
      Complain(out.Error());
      return 1;
    }
    case RecodeParse::Action::kRun:
      break;
  }
  try {
    return Run(parse.request);
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
    return 1;
  }
}

}  // namespace kelvarin::cli
