// The arguments of a command sorted into options and operands before CLI11 sees them, so that an
// operand that begins with "-" is never taken for an option and every usage error is one line.
#include "argument_sort.h"

#include <algorithm>
#include <limits>

namespace kelvarin::cli {

namespace {

bool IsIn(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// `--to` after `--from` is the next option, not the value that was forgotten.
bool IsOptionName(const OptionNames& names, const std::string& arg) {
  const std::string name = arg.substr(0, arg.find('='));
  return IsIn(names.flags, name) || IsIn(names.valueOptions, name);
}

}  // namespace

std::string SortArguments(int argc, const char* const* argv, const OptionNames& names,
                          bool (*isOperand)(const std::string& arg),
                          std::vector<std::string>& options, std::vector<std::string>& operands) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
      break;
    }
    if (arg.empty() || arg[0] != '-' || arg == "-" || (isOperand && isOperand(arg))) {
      operands.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (IsIn(names.flags, name)) {
      if (equals != std::string::npos) return name + " takes no value";
      options.push_back(name);
    } else if (IsIn(names.valueOptions, name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc && !IsOptionName(names, argv[i + 1])) {
        value = argv[++i];
      }
      if (value.empty()) return name + " needs a value";
      options.push_back(name);
      options.push_back(value);
    } else {
      return "unknown option " + name;
    }
  }
  return {};
}

std::vector<std::string> ForCli11(const std::vector<std::string>& options,
                                  const std::vector<std::string>& operands) {
  std::vector<std::string> args = options;
  args.emplace_back("--");
  args.insert(args.end(), operands.begin(), operands.end());
  return {args.rbegin(), args.rend()};
}

std::optional<std::uint64_t> CountOf(const std::string& word) {
  if (word.empty() || word.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char digit : word) {
    if (digit < '0' || digit > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(digit - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

}  // namespace kelvarin::cli
