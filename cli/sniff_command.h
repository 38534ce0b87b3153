// kelvarin-cli sniff: which format and byte order a file most likely holds.
#pragma once

#include "dump_command_line.h"

namespace kelvarin::cli {

// Returns the exit status: 0, or 1 when FILE cannot be read or the report not written.
int RunSniff(const SniffRequest& request);

}  // namespace kelvarin::cli
