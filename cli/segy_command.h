// kelvarin-cli segy info and segy recode: what a SEG-Y file's headers say, and its samples
// converted between IBM and IEEE floats.
#pragma once

#include "segy_command_line.h"

namespace kelvarin::cli {

// Each returns the exit status: 0, or 1 when the run failed (2 for an option not yet there).
int RunSegyInfo(const SegyInfoRequest& request);
int RunSegyRecode(const SegyRecodeRequest& request);

}  // namespace kelvarin::cli
