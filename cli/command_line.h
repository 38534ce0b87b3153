// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT.
#pragma once

#include <string>

#include <kelvarin/form_state.h>

namespace kelvarin::cli {

struct CliRequest {
  FormState form;  // options set; m_strInput holds TEXT
  bool json = false;
  bool strict = false;
  bool explain = false;    // fields, exact values and losses after the results
  bool fromStdin = false;  // TEXT was "-": one input text per line
};

// What the command line asks for: a conversion, text to print (help or version), or nothing but
// a usage error.
struct CliParse {
  enum class Action { kRun, kPrint, kUsageError };
  Action action = Action::kRun;
  CliRequest request;
  std::string text;  // kPrint: the text to write; kUsageError: the problem, in one line
};

// The longest line that batch mode reads; a longer one is an error of that line.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

CliParse ParseCommandLine(int argc, const char* const* argv);

}  // namespace kelvarin::cli
