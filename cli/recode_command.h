// kelvarin-cli recode: whole files of numbers converted between the four formats.
#pragma once

#include "recode_command_line.h"

namespace kelvarin::cli {

// Returns the exit status: 0, or 1 when the run failed.
int RunRecode(const RecodeRequest& request);

}  // namespace kelvarin::cli
