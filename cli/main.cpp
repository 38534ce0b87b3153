// kelvarin-cli: the conversion command of the Kelvarin dialog on the command line.
#include <cstdio>
#include <string>

#include "batch.h"
#include "command_line.h"
#include "conversion.h"
#include "explain_output.h"
#include "result_output.h"
#include "strict_reading.h"

int main(int argc, char** argv) {
  const CliParse parse = ParseCommandLine(argc, argv);
  if (parse.exitNow) return parse.status;
  const CliRequest& request = parse.request;
  if (request.fromStdin) return RunBatch(request, stdin, stdout, stderr);

  FormState form = request.form;
  if (form.m_strInput.empty()) return 0;  // like the dialog: nothing to convert
  if (request.strict) {
    const StrictCheck check = CheckWholeReading(form);
    if (!check.whole) {
      std::fprintf(stderr, "kelvarin-cli: column %zu: %s\n", check.column, check.reason.c_str());
      return 1;
    }
  }
  RunConversion(form);
  std::string out;
  if (request.json) {
    AppendJson(out, form);
    if (request.explain) AppendExplanation(out, form, true);
    out += '\n';
  } else {
    AppendLabelled(out, form);
    if (request.explain) {
      AppendExplanation(out, form, false);
      out += '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
