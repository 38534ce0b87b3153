// kelvarin-cli: the conversion command of the Kelvarin dialog on the command line.
#include <new>
#include <string>
#include <vector>

#include <kelvarin/byte_stream.h>
#include <kelvarin/command_arguments.h>
#include "batch.h"
#include "command_line.h"
#include "dump_command.h"
#include "input_conversion.h"
#include "messages.h"
#include "recode_command.h"
#include "segy_command.h"
#include "sniff_command.h"

namespace kelvarin::cli {
namespace {

// Turns the process arguments into one command, runs it and gives its exit status: 0, 1 for a
// failed run, 2 for a usage error. Run parses first, answers a usage error or printed text itself,
// and hands each subcommand its own part of the parse result. What remains is the plain
// conversion, where RunConversion owns the writer on standard output and lends it to RunBatch or
// RunSingle.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr const char* kStandardOutputName = "standard output";

// One TEXT from the command line.
int RunSingle(const CliRequest& request, ByteWriter& out) {
  // A copy, since ConvertInput takes the form by non-const reference and the request is const.
  FormState form = request.form;
  std::string text;
  const ResultStyle style = request.json ? ResultStyle::kJson : ResultStyle::kLabelled;
  const ConvertedInput converted = ConvertInput(request, form, style, text);
  int status = 0;
  switch (converted.outcome) {
    case InputOutcome::kEmpty:  // like the dialog: nothing to convert
      if (request.json) AppendEmptyRecord(text);
      break;
    case InputOutcome::kRejected:
      Complain("column " + std::to_string(converted.check.column) + ": " + converted.check.reason);
      if (request.json) AppendErrorRecord(text, converted.check.reason, 0, converted.check.column);
      status = 1;
      break;
    case InputOutcome::kConverted:
      break;
  }
  // ConvertInput leaves the line end to its caller. An empty text without --json gets none, so
  // nothing is written, not even a blank line.
  if (!text.empty()) text += '\n';
  out.Write(text);
  return status;
}

// The conversion of one TEXT, or of one a line of standard input.
int RunConversion(const CliRequest& request) {
  ByteWriter out(kStandardOutput, kStandardOutputName);
  int status = 0;
  try {
    if (request.fromStdin) {
      ByteReader in(kStandardInput, "standard input");
      status = RunBatch(request, in, out);
    } else {
      status = RunSingle(request, out);
    }
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
    status = 1;
  }
  // RunSingle ignores the result of Write, so a failed write is noticed here and turns even a
  // status of 0 into 1.
  if (!out.Close() || out.Failed()) {
    Complain(out.Error());
    status = 1;
  }
  return status;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments = CommandArguments(argc, argv);
  std::vector<const char*> pointers;
  // The pointers borrow from the strings in arguments, which must stay unchanged until the parse
  // is done.
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const CliParse parse = ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
  switch (parse.action) {
    case CliParse::Action::kUsageError:
      Complain(parse.text + " (" + CommandName(parse.command) + " --help lists the options)");
      return 2;
    case CliParse::Action::kPrint: {
      ByteWriter out(kStandardOutput, kStandardOutputName);
      if (out.Write(parse.text) && out.Close()) return 0;
      Complain(out.Error());
      return 1;
    }
    case CliParse::Action::kRun:
      break;
  }
  switch (parse.command) {
    case Command::kRecode:
      return RunRecode(parse.recode);
    case Command::kSegyInfo:
      return RunSegyInfo(parse.segyInfo);
    case Command::kSegyRecode:
      return RunSegyRecode(parse.segyRecode);
    case Command::kDump:
      return RunDump(parse.dump);
    case Command::kSniff:
      return RunSniff(parse.sniff);
    case Command::kSegy:  // without info or recode, a usage error or the help
    case Command::kConvert:
      break;
  }
  return RunConversion(parse.request);
}

}  // namespace
}  // namespace kelvarin::cli

int main(int argc, char** argv) {
  using namespace kelvarin::cli;
  kelvarin::UseBinaryStandardStreams();
  try {
    // Covers the parse and the subcommands. RunConversion catches its own bad_alloc, so that it
    // still closes its writer.
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
    return 1;
  }
}
