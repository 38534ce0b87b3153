// The program's arguments as UTF-8 on every build: on Windows taken from the wide command line,
// so that a name or text outside the ANSI code page reaches the program as it was typed.
#pragma once

#include <string>
#include <vector>

namespace kelvarin {

std::vector<std::string> CommandArguments(int argc, const char* const* argv);

}  // namespace kelvarin
