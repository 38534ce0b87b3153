// Batch mode: one input text per line of standard input, one result line per input line.
#pragma once

#include <cstdio>

#include "command_line.h"

// Returns the exit status: 1 when --strict rejected any line, otherwise 0.
int RunBatch(const CliRequest& request, std::FILE* in, std::FILE* out, std::FILE* err);
