// kelvarin-cli recode: whole files of numbers converted between the four formats.
#pragma once

namespace kelvarin::cli {

// argv[0] is the word "recode"; returns the exit status: 0, 1 when the run failed, 2 for a
// usage error.
int RunRecodeCommand(int argc, const char* const* argv);

}  // namespace kelvarin::cli
