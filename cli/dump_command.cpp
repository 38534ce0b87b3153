// kelvarin-cli dump: each element of a file as a line of text, and with --reverse such lines
// written back as elements.
#include "dump_command.h"

#include <optional>
#include <string>

#include <kelvarin/byte_stream.h>
#include "element_messages.h"
#include "file_operands.h"
#include "messages.h"

namespace kelvarin::cli {

namespace {

// Runs one dump request from its input to standard output and turns the way it ended into exit
// status 0 or 1. RunDump opens the input and passes reader and writer to RunForward or RunBack,
// which leave the work to Dump or DumpReverse and put a failed outcome into words.
constexpr int kStandardOutput = 1;
constexpr const char* kStandardOutputName = "standard output";

int RunForward(const DumpRequest& request, ByteReader& in, const std::string& inName,
               ByteWriter& out) {
  const DumpEnd end = Dump(request.dump, in, out);
  switch (end.outcome) {
    case DumpOutcome::kReadFailed:
      Complain(in.Error());
      return 1;
    case DumpOutcome::kWriteFailed:
      Complain(out.Error());
      return 1;
    case DumpOutcome::kBeforeOffset:
      Complain(inName + ": ends at offset " + std::to_string(end.offset) + ", before --offset " +
               std::to_string(request.dump.offset));
      return 1;
    case DumpOutcome::kPartialElement:
      Complain(TrailingMessage(inName, request.dump.format, end.trailingBytes, end.offset,
                               end.elements, kStandardOutputName, kStandardOutputName));
      return 1;
    case DumpOutcome::kDone:
      break;
  }
  return 0;
}

int RunBack(const DumpRequest& request, ByteReader& in, const std::string& inName,
            ByteWriter& out) {
  const ReverseEnd end = DumpReverse(request.back, in, out);
  const std::string where = request.file == "-" ? "" : inName + ": ";
  switch (end.outcome) {
    case ReverseOutcome::kReadFailed:
      Complain(in.Error());
      return 1;
    case ReverseOutcome::kWriteFailed:
      Complain(out.Error());
      return 1;
    case ReverseOutcome::kBadLine:
      // Column 0 means that the problem has no column, and the message leaves it out.
      Complain(where + "line " + std::to_string(end.line) +
               (end.column != 0 ? ", column " + std::to_string(end.column) : "") + ": " +
               end.problem + "; the " + Counted(end.elements, "element", "elements") +
               " before it " + (end.elements == 1 ? "was" : "were") + " written to " +
               kStandardOutputName);
      return 1;
    case ReverseOutcome::kDone:
      break;
  }
  return 0;
}

}  // namespace

int RunDump(const DumpRequest& request) {
  FileOperands input;
  if (!OpenInput(request.file, input)) return 1;
  ByteReader& in = *input.in;
  ByteWriter out(kStandardOutput, kStandardOutputName);
  int status = request.reverse ? RunBack(request, in, input.inName, out)
                               : RunForward(request, in, input.inName, out);
  // Only a file opened for this run is closed; standard input stays open.
  if (input.inFile) in.Close();
  // Close stands first so that it runs after a failure too, but its error is reported only when
  // status is 0, so that one failed write does not give two messages.
  if (!out.Close() && status == 0) {
    Complain(out.Error());
    status = 1;
  }
  return status;
}

}  // namespace kelvarin::cli
