// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT.
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <vector>

#include "kelvarin_version.h"

namespace {

constexpr const char* kProgram = "kelvarin-cli";
constexpr const char* kVersion = "kelvarin-cli " KELVARIN_VERSION_TEXT;

// Each option's words, in the order of the dialog's radio buttons: the index is the value.
const std::vector<std::string> kInputs(kInputTypeNames.begin(), kInputTypeNames.end());
const std::vector<std::string> kBits(kInputBitsNames.begin(), kInputBitsNames.end());
const std::vector<std::string> kOrders(kWordOrderNames.begin(), kWordOrderNames.end());

int IndexIn(const std::vector<std::string>& words, const std::string& word) {
  return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

bool IsKnownOption(const std::string& name) {
  static const std::vector<std::string> kKnown{"--input",  "--bits",    "--order", "--json",
                                               "--strict", "--explain", "--help",  "--version"};
  return std::find(kKnown.begin(), kKnown.end(), name) != kKnown.end();
}

// Options that take their value from the next argument.
bool TakesValue(const std::string& arg) {
  return arg == "--input" || arg == "--bits" || arg == "--order";
}

// Any argument that does not begin with "--" is TEXT (so "-2.5" is a number, "-" is standard
// input), and so is everything after "--". CLI11 is handed the options first, then "--" and
// the TEXT, so that it never takes a TEXT for a short option. Returns a usage error, if any.
std::string Reorder(int argc, const char* const* argv, std::vector<std::string>& args) {
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (++i; i < argc; ++i) texts.emplace_back(argv[i]);
      break;
    }
    if (arg.rfind("--", 0) != 0) {
      texts.push_back(arg);
      continue;
    }
    if (!IsKnownOption(arg.substr(0, arg.find('=')))) return "unknown option " + arg;
    args.push_back(arg);
    if (TakesValue(arg)) {
      if (i + 1 == argc) return arg + " needs a value";
      args.emplace_back(argv[++i]);
    }
  }
  if (texts.size() > 1) return "more than one TEXT given: " + texts[1];
  args.emplace_back("--");
  args.insert(args.end(), texts.begin(), texts.end());
  return {};
}

int UsageError(const CLI::App& app, const std::string& reason) {
  std::cerr << kProgram << ": " << reason << "\n" << app.help();
  return 2;
}

}  // namespace

CliParse ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{
      "Converts one real number between decimal text, IEEE 754 binary64/binary32 and "
      "System/360 hexadecimal floating point, long and short.",
      kProgram};
  CliParse parse;
  FormState& form = parse.request.form;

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
  app.add_flag("--json", parse.request.json, "write one JSON object");
  app.add_flag("--strict", parse.request.strict, "reject text that is not read whole");
  app.add_flag("--explain", parse.request.explain,
               "also show each pattern's fields, class and exact value, and what it lost");
  app.set_help_flag("--help", "print this help and exit");
  app.set_version_flag("--version", kVersion, "print the version and exit");
  app.add_option("TEXT", form.m_strInput,
                 "the input text; - reads one text per line from standard input")
      ->required();
  app.footer("Example: kelvarin-cli --input intel \"4009 21FB 5444 2D18\"");

  std::vector<std::string> args;
  if (const std::string error = Reorder(argc, argv, args); !error.empty()) {
    parse.exitNow = true;
    parse.status = UsageError(app, error);
    return parse;
  }
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::Success& done) {  // --help, --version
    parse.exitNow = true;
    parse.status = app.exit(done);
    return parse;
  } catch (const CLI::ParseError& error) {
    parse.exitNow = true;
    parse.status = UsageError(app, error.what());
    return parse;
  }
  form.m_nInputType = IndexIn(kInputs, input);
  form.m_nInputBits = IndexIn(kBits, bits);
  form.m_nWordOrder = IndexIn(kOrders, order);
  parse.request.fromStdin = form.m_strInput == "-";
  return parse;
}
