// The arguments of a command sorted into options and operands before CLI11 sees them, so that an
// operand that begins with "-" is never taken for an option and every usage error is one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvarin::cli {

struct OptionNames {
  std::vector<std::string> flags;         // take no value: "--json"
  std::vector<std::string> valueOptions;  // take one, after "=" or as the next argument
};

// Sorts argv[1..]: each option with its value as the next argument, then "--" and the operands
// ("-" and everything after "--" are operands, and so is an argument beginning with "-" for which
// `isOperand` says so). Returns the usage error, if any: an unknown option, a flag with a value,
// an option without one.
std::string SortArguments(int argc, const char* const* argv, const OptionNames& names,
                          bool (*isOperand)(const std::string& arg),
                          std::vector<std::string>& options, std::vector<std::string>& operands);

// A count of an option's value in decimal digits only: no sign, no space, nothing past 2^64 - 1.
std::optional<std::uint64_t> CountOf(const std::string& word);

// The options, then "--" and the operands, last first, as CLI11's parse takes them.
std::vector<std::string> ForCli11(const std::vector<std::string>& options,
                                  const std::vector<std::string>& operands);

}  // namespace kelvarin::cli
