// kelvarin-cli: the conversion command of the Kelvarin dialog on the command line.
#include <cstdio>
#include <string>

#include "batch.h"
#include "command_line.h"
#include "input_conversion.h"

int main(int argc, char** argv) {
  const CliParse parse = ParseCommandLine(argc, argv);
  if (parse.exitNow) return parse.status;
  const CliRequest& request = parse.request;
  if (request.fromStdin) return RunBatch(request, stdin, stdout, stderr);

  FormState form = request.form;
  std::string out;
  const ConvertedInput converted =
      ConvertInput(request, form, request.json ? ResultStyle::kJson : ResultStyle::kLabelled, out);
  switch (converted.outcome) {
    case InputOutcome::kEmpty:  // like the dialog: nothing to convert
      return 0;
    case InputOutcome::kRejected:
      std::fprintf(stderr, "kelvarin-cli: column %zu: %s\n", converted.check.column,
                   converted.check.reason.c_str());
      return 1;
    case InputOutcome::kConverted:
      break;
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
