// The bash completion script of kelvarin-cli, written from the commands' own options.
#pragma once

#include <string>

namespace kelvarin::cli {

// A script for bash's `complete`: the subcommands, each command's options, the words each option
// takes (the formats of the registry among them) and files where a command takes files.
std::string BashCompletion();

}  // namespace kelvarin::cli
