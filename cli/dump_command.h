// kelvarin-cli dump: each element of a file as a line of text, and with --reverse such lines
// written back as elements.
#pragma once

#include "dump_command_line.h"

namespace kelvarin::cli {

// Returns the exit status: 0, or 1 when the run failed.
int RunDump(const DumpRequest& request);

}  // namespace kelvarin::cli
