// The command line of kelvarin-cli recode: the two formats and their byte orders, the rounding,
// the report switches and the two files.
#pragma once

#include <string>

#include <kelvarin/recode.h>

namespace kelvarin::cli {

struct RecodeRequest {
  RecodeSpec spec;
  bool summary = false;   // what the conversion did, on standard error after the run
  bool json = false;      // the summary as one JSON object
  bool progress = true;   // a progress line, where one can be shown
  std::string in = "-";   // "-": standard input
  std::string out = "-";  // "-": standard output
};

// What the command line asks for: a run, text to print (help), or nothing but a usage error.
struct RecodeParse {
  enum class Action { kRun, kPrint, kUsageError };
  Action action = Action::kRun;
  RecodeRequest request;
  std::string text;  // kPrint: the text to write; kUsageError: the problem, in one line
};

// argv[0] is the word "recode".
RecodeParse ParseRecodeCommandLine(int argc, const char* const* argv);

}  // namespace kelvarin::cli
