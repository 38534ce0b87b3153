// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT.
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "decimal_text.h"
#include "kelvarin_version.h"

namespace {

constexpr const char* kProgram = "kelvarin-cli";
constexpr const char* kVersion = "kelvarin-cli " KELVARIN_VERSION_TEXT;

// Each option's words, in the order of the dialog's radio buttons: the index is the value.
const std::vector<std::string> kInputs(kInputTypeNames.begin(), kInputTypeNames.end());
const std::vector<std::string> kBits(kInputBitsNames.begin(), kInputBitsNames.end());
const std::vector<std::string> kOrders(kWordOrderNames.begin(), kWordOrderNames.end());

const std::vector<std::string> kValueOptions{"--input", "--bits", "--order"};
const std::vector<std::string> kFlags{"--json", "--strict", "--explain", "--help", "-h",
                                      "--version"};

bool IsIn(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

int IndexIn(const std::vector<std::string>& words, const std::string& word) {
  return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

// A TEXT may begin with "-" where it is a number: -2.5, -.5, -inf, -0x1p3.
bool IsNegativeNumber(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && ReadDecimal(arg).read;
}

// Sorts the arguments into options, each with its value as the next argument, and TEXT after
// "--", so that CLI11 never takes a TEXT for an option. Returns a usage error, if any.
std::string Sort(int argc, const char* const* argv, std::vector<std::string>& args) {
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (++i; i < argc; ++i) texts.emplace_back(argv[i]);
      break;
    }
    if (arg.empty() || arg[0] != '-' || arg == "-" || IsNegativeNumber(arg)) {
      texts.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (IsIn(kFlags, name)) {
      if (equals != std::string::npos) return name + " takes no value";
      args.push_back(name);
    } else if (IsIn(kValueOptions, name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      }
      if (value.empty()) return name + " needs a value";
      args.push_back(name);
      args.push_back(value);
    } else {
      return "unknown option " + name;
    }
  }
  if (texts.size() > 1) return "more than one TEXT given: " + texts[1];
  args.emplace_back("--");
  args.insert(args.end(), texts.begin(), texts.end());
  return {};
}

}  // namespace

CliParse ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{
      "Converts one real number between decimal text, IEEE 754 binary64/binary32 and "
      "System/360 hexadecimal floating point, long and short.",
      kProgram};
  CliParse parse;
  CliRequest& request = parse.request;
  FormState& form = request.form;

  std::string input = "decimal";
  std::string bits = "64";
  std::string order = "register";
  app.add_option("--input", input, "what TEXT holds (default: decimal)")
      ->check(CLI::IsMember(kInputs))
      ->option_text("decimal|intel|non-intel");
  app.add_option("--bits", bits, "bit length of a hexadecimal TEXT (default: 64)")
      ->check(CLI::IsMember(kBits))
      ->option_text("64|32");
  app.add_option("--order", order, "word order of intel hexadecimal text (default: register)")
      ->check(CLI::IsMember(kOrders))
      ->option_text("register|memory");
  app.add_flag("--json", request.json,
               "write one JSON object a result; bytes of the text that are not UTF-8 are written "
               "as U+FFFD");
  app.add_flag("--strict", request.strict,
               "reject text that is not one whole number: exactly the groups the bit length asks "
               "for, or one complete decimal number");
  app.add_flag("--explain", request.explain,
               "also show each pattern's fields, class and exact value, and what it lost");
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", kVersion, "print the version and exit");
  app.add_option("TEXT", form.m_strInput,
                 "the input text; - reads one text per line from standard input (lines end with "
                 "LF, CR LF or CR and hold at most 1 MiB)")
      ->required();
  app.footer("Example: kelvarin-cli --input intel \"4009 21FB 5444 2D18\"");

  std::vector<std::string> args;
  if (std::string error = Sort(argc, argv, args); !error.empty()) {
    parse.action = CliParse::Action::kUsageError;
    parse.text = std::move(error);
    return parse;
  }
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    parse.action = CliParse::Action::kPrint;
    parse.text = app.help();
    return parse;
  } catch (const CLI::CallForVersion&) {
    parse.action = CliParse::Action::kPrint;
    parse.text = std::string(kVersion) + "\n";
    return parse;
  } catch (const CLI::ParseError& error) {
    parse.action = CliParse::Action::kUsageError;
    parse.text = error.what();
    return parse;
  }
  form.m_nInputType = IndexIn(kInputs, input);
  form.m_nInputBits = IndexIn(kBits, bits);
  form.m_nWordOrder = IndexIn(kOrders, order);
  request.fromStdin = form.m_strInput == "-";
  return parse;
}
