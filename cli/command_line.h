// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT.
#pragma once

#include <string>

#include "form_state.h"

struct CliRequest {
  FormState form;  // options set; m_strInput holds TEXT
  bool json = false;
  bool strict = false;
  bool explain = false;    // fields, exact values and losses after the results
  bool fromStdin = false;  // TEXT was "-": one input text per line
};

// The outcome of parsing: run the request, or exit at once with a status.
struct CliParse {
  CliRequest request;
  bool exitNow = false;
  int status = 0;
};

// Parses argv. Help and version go to standard output, usage errors to standard error.
CliParse ParseCommandLine(int argc, const char* const* argv);
