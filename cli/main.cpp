// kelvarin-cli: the conversion command of the Kelvarin dialog on the command line.
#include <new>
#include <string>
#include <string_view>

#include "batch.h"
#include "byte_stream.h"
#include "command_line.h"
#include "input_conversion.h"
#include "messages.h"
#include "recode_command.h"

namespace kelvarin::cli {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// One TEXT from the command line.
int RunSingle(const CliRequest& request, ByteWriter& out) {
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
  if (!text.empty()) text += '\n';
  out.Write(text);
  return status;
}

int Run(int argc, char** argv, ByteWriter& out) {
  const CliParse parse = ParseCommandLine(argc, argv);
  switch (parse.action) {
    case CliParse::Action::kUsageError:
      Complain(parse.text + " (kelvarin-cli --help lists the options)");
      return 2;
    case CliParse::Action::kPrint:
      out.Write(parse.text);
      return 0;
    case CliParse::Action::kRun:
      break;
  }
  if (!parse.request.fromStdin) return RunSingle(parse.request, out);
  ByteReader in(kStandardInput, "standard input");
  return RunBatch(parse.request, in, out);
}

}  // namespace
}  // namespace kelvarin::cli

int main(int argc, char** argv) {
  using namespace kelvarin::cli;
  UseBinaryStandardStreams();
  if (argc > 1 && std::string_view(argv[1]) == "recode")
    return RunRecodeCommand(argc - 1, argv + 1);
  ByteWriter out(kStandardOutput, "standard output");
  int status = 0;
  try {
    status = Run(argc, argv, out);
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
    status = 1;
  }
  if (!out.Close() || out.Failed()) {
    Complain(out.Error());
    status = 1;
  }
  return status;
}
