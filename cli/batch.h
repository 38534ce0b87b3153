// Batch mode: one input text per line of standard input, one result line per input line.
#pragma once

#include <kelvarin/byte_stream.h>
#include "command_line.h"

namespace kelvarin::cli {

// Returns the exit status: 1 when any line was rejected or too long, or reading or writing
// failed (the caller reports a failed write), otherwise 0.
int RunBatch(const CliRequest& request, ByteSource& in, ByteSink& out);

}  // namespace kelvarin::cli
