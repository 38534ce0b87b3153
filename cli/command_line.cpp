// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT, or the
// subcommands recode, segy info, segy recode, dump and sniff and their own.
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <kelvarin/decimal_text.h>
#include "argument_sort.h"
#include "help_format.h"
#include "pattern_input.h"

namespace kelvarin::cli {

namespace {

// Turns argv into one CliParse. The first argument picks the command, SortArguments parts options
// from operands, and Commands sets up CLI11 with its options bound to the fields of the parse it
// holds. After CLI11 has run, a finishing step (FinishConversion, or Finish of the subcommand's
// options) turns the words into typed values, so a request is complete only after that step.
// Problems in the arguments come back as kUsageError with a text, and help and version as kPrint.
// A lone TEXT skips CLI11 and goes straight to FinishConversion.
constexpr const char* kProgram = "kelvarin-cli";
constexpr const char* kRecode = "recode";
constexpr const char* kSegy = "segy";
constexpr const char* kInfo = "info";
constexpr const char* kDump = "dump";
constexpr const char* kSniff = "sniff";

// Each option's words, in the order of the dialog's radio buttons: the index is the value.
const std::vector<std::string> kInputs(kInputTypeNames.begin(), kInputTypeNames.end());
const std::vector<std::string> kBits(kInputBitsNames.begin(), kInputBitsNames.end());
const std::vector<std::string> kOrders(kWordOrderNames.begin(), kWordOrderNames.end());
// Kept out of kOrders, whose indexes are the form's values: IndexIn finds no place for it there,
// so FinishConversion sets a separate flag and puts register order into the form.
constexpr const char* kBytesOrder = "bytes";
const std::vector<std::string> kDecimals{"%lf", "shortest"};

// The flags come first, then the options that take a value. SortArguments works from these names
// before CLI11 sees an argument, so they have to change together with AddConversionOptions.
const OptionNames kOptions{{"--json", "--strict", "--explain", "--help", "-h", "--version"},
                           {"--input", "--bits", "--order", "--decimal", "--show"}};

// The registry's names, for --input and --show.
std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  for (const Format& format : kFormats) names.emplace_back(format.name);
  return names;
}

std::string FormatList() {
  std::string list;
  for (const Format& format : kFormats) {
    if (!list.empty()) list += ", ";
    list += format.name;
  }
  return list;
}

// What --input takes: the dialog's three words and every format's name.
std::vector<std::string> InputWords() {
  std::vector<std::string> words = kInputs;
  for (const std::string& name : FormatNames()) words.push_back(name);
  return words;
}

std::vector<std::string> OrderWords() {
  std::vector<std::string> words = kOrders;
  words.emplace_back(kBytesOrder);
  return words;
}

// The formats of --show's list, in its order, each once; or the word that is not one.
std::string ShownFormats(const std::string& list, std::vector<ArrayFormat>& shown) {
  std::size_t at = 0;
  // The bound is <= so that the empty word after a trailing comma is looked up too: in "binary16,"
  // the first comma is at 8, at becomes 9, which equals the size, and the second round looks up
  // "". An empty list gets one round in the same way.
  while (at <= list.size()) {
    // Without a further comma find gives npos, which min cuts to the size; the last word then ends
    // with the list, and at becomes size + 1, which ends the loop.
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string name = list.substr(at, comma - at);
    const std::optional<ArrayFormat> format = FormatNamed(name);
    // The first unknown word ends the reading; formats found before it stay in shown, so the
    // caller has to drop the request.
    if (!format) return "--show: not a format: \"" + name + "\" (formats: " + FormatList() + ")";
    // The caller passes the same shown for every --show, so repeats are dropped across options as
    // well: --show binary16 --show binary128,binary16 gives binary16, binary128.
    if (std::find(shown.begin(), shown.end(), *format) == shown.end()) shown.push_back(*format);
    at = comma + 1;
  }
  return {};
}

// A word that is not in the list gives words.size(), not -1. FinishConversion meets this for a
// format's name and for "bytes", and replaces the index in both cases.
int IndexIn(const std::vector<std::string>& words, const std::string& word) {
  return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

// A TEXT may begin with "-" where it is a number: -2.5, -.5, -inf, -0x1p3.
bool IsNegativeNumber(const std::string& arg) {
  // The size check keeps a lone "-" from counting as a number; it stands for standard input.
  return arg.size() > 1 && arg[0] == '-' && ReadDecimal(arg).read;
}

// The words of the conversion's options, read once CLI11 has parsed them.
struct ConversionWords {
  // These defaults are used as they stand when TEXT is the only argument, since no CLI11 run fills
  // them then. They have to be words of the lists above and agree with the defaults that the help
  // texts name.
  std::string input = "decimal";
  std::string bits = "64";
  std::string order = "register";
  std::string decimal = "%lf";
  std::vector<std::string> shown;  // each a comma-separated list
};

// CLI11 keeps references to request and words and writes to them during parse, so both must live
// as long as app; Commands holds all three for that reason.
void AddConversionOptions(CLI::App& app, CliRequest& request, ConversionWords& words) {
  // The check leaves FinishConversion only two cases: a word of kInputs or the name of a format.
  app.add_option("--input", words.input,
                 "what TEXT holds: a decimal number, an intel or non-intel pattern (--bits), or "
                 "a pattern of the format named (default: decimal)")
      ->check(CLI::IsMember(InputWords()))
      ->option_text("decimal|intel|non-intel|FORMAT");
  app.add_option("--bits", words.bits, "bit length of a hexadecimal TEXT (default: 64)")
      ->check(CLI::IsMember(kBits))
      ->option_text("64|32");
  app.add_option("--order", words.order,
                 "word order of intel hexadecimal text, or every pattern as its bytes in memory, "
                 "as a hex editor shows them (default: register)")
      ->check(CLI::IsMember(OrderWords()))
      ->option_text("register|memory|bytes");
  // No IsMember check here, because one value may be a whole comma-separated list; ShownFormats
  // checks the single names later. The vector collects the lists of repeated options.
  app.add_option("--show", words.shown,
                 "a result line (and JSON key) for each format named, after the five")
      ->option_text("FORMAT[,FORMAT]...");
  app.add_option(
         "--decimal", words.decimal,
         "decimal result: six decimals as the dialog writes them, or the fewest digits that "
         "read back to the same binary64 (default: %lf)")
      ->check(CLI::IsMember(kDecimals))
      ->option_text("%lf|shortest");
  // The three flags need no translation and go directly into the request, past ConversionWords.
  app.add_flag("--json", request.json,
               "write one JSON object a result; bytes of the text that are not UTF-8 are written "
               "as U+FFFD");
  app.add_flag("--strict", request.strict,
               "reject text that is not one whole number: exactly the groups the bit length asks "
               "for, or one complete decimal number");
  app.add_flag("--explain", request.explain,
               "also show each pattern's fields, class and exact value, and what it lost; with "
               "TEXT - in text, a block for each input line that begins \"line N\" and ends with "
               "a blank line");
  // TEXT is required of the app as a whole, so ParseCommandLine has to lift this for each
  // subcommand.
  app.add_option("TEXT", request.form.m_strInput)->required();
  // The 1 MiB in the paragraphs and in the exit statuses is kMaxLineBytes, 1 << 20 = 1048576
  // bytes, written out by hand; a change of the constant has to be made here too.
  UseGnuHelp(
      app,
      {.usages = {"[OPTION]... TEXT"},
       .summary = "Convert a number between decimal text, IEEE 754 and System/360 "
                  "bit patterns.",
       .paragraphs = {"TEXT is a decimal number, or the hexadecimal bit pattern of a "
                      "binary64 or binary32 (intel) or a System/360 long or short "
                      "(non-intel) number, or of any format below; all five forms "
                      "are written, and those of --show after them. With TEXT - "
                      "each line of standard input is a TEXT (lines end with LF, CR "
                      "LF or CR and hold at most 1 MiB).",
                      "The recode command converts whole files of binary numbers, "
                      "dump writes each element of one as a line of text and sniff "
                      "tells which format a file most likely holds: kelvarin-cli "
                      "COMMAND --help tells more."},
       .topics = {FormatsTopic("Formats of --input FORMAT and --show, their size and byte order:"),
                  {"Other formats:",
                   {{"",
                     "A format shown with --show holds the exact value of the input "
                     "rounded once to it, to nearest with ties to even: the number "
                     "that a decimal text spells, read exactly (binary128 of 0.1 is "
                     "the binary128 nearest to 0.1, not binary64's 0.1 widened), or "
                     "the value of the pattern read; --explain names what was lost."},
                    {"",
                     "A pattern of a format beyond the dialog's four (--input "
                     "FORMAT) gives the five results as its value would as decimal "
                     "text: rounded to nearest binary64 and loaded into the working "
                     "value, as the dialog loads a decimal number. The dialog's four "
                     "formats by name read as intel and non-intel input do: --input "
                     "binary32 is --input intel --bits 32."}}},
                  {"Patterns:",
                   {{"",
                     "A pattern is written as words of four hexadecimal digits (two "
                     "for a one-byte format), most significant first in register "
                     "order, least significant first in memory order, which applies "
                     "to the formats kept little-endian (System/360 stays in register "
                     "order). --order bytes writes and reads every pattern as its "
                     "bytes in memory, two digits a byte, in the format's own byte "
                     "order: -2.5 in binary64 is 00 00 00 00 00 00 04 C0, System/360 "
                     "is big-endian, VAX in its 16-bit words."},
                    {"",
                     "A pattern is read as the dialog reads its words: groups of one "
                     "to four digits (one to two for bytes), blanks between them "
                     "optional, the groups not read left 0. With --strict it must be "
                     "exactly the groups of its format, each of whole words or bytes "
                     "where they are written together."}}}},
       .exitStatuses = {{"0", "every TEXT was converted"},
                        {"1",
                         "--strict rejected a TEXT, a line of standard input was "
                         "longer than 1 MiB, or standard input could not be "
                         "read or standard output written"},
                        {"2", "a usage error"}},
       .examples = {"kelvarin-cli --input intel \"4009 21FB 5444 2D18\"",
                    "kelvarin-cli --show binary16,binary128 --explain 0.1",
                    "kelvarin-cli --input binary64 --order bytes \"00 00 00 00 00 00 04 "
                    "C0\""}});
}

// The request of the conversion from its options' words.
void FinishConversion(const ConversionWords& words, CliParse& parse) {
  FormState& form = parse.request.form;
  // For a format's name this is an index past the end of kInputs, which the branch for named
  // formats below overwrites.
  form.m_nInputType = IndexIn(kInputs, words.input);
  form.m_nInputBits = IndexIn(kBits, words.bits);
  form.m_nWordOrder = IndexIn(kOrders, words.order);
  parse.request.shortest = words.decimal == "shortest";
  parse.request.fromStdin = form.m_strInput == "-";
  CliRequest& request = parse.request;
  request.bytes = words.order == kBytesOrder;
  // IndexIn has just given "bytes" an index past the end of kOrders; the form gets a valid order
  // again, and request.bytes alone carries the choice.
  if (request.bytes) form.m_nWordOrder = kOrderRegister;
  if (const std::optional<ArrayFormat> format = FormatNamed(words.input)) {
    // The dialog's own formats by name read as its intel and non-intel input do.
    form.m_nInputType = kInputIntel;
    // DialogInputOf stands first so that it runs with --order bytes too. --input binary32 alone
    // leaves patternFormat empty and is read through the form; with --order bytes patternFormat is
    // binary32.
    if (!DialogInputOf(FormatOf(*format), form) || request.bytes) request.patternFormat = format;
  } else if (request.bytes && form.m_nInputType != kInputDecimal) {
    // The form's type and length together name one of four formats: --input intel --bits 32
    // --order bytes gives kBinary32, and non-intel with 64 bits gives kHfpLong. Decimal input has
    // no pattern and leaves patternFormat empty, though request.bytes stays set.
    const bool bits32 = form.m_nInputBits == kBits32;
    request.patternFormat = form.m_nInputType == kInputIntel
                                ? (bits32 ? ArrayFormat::kBinary32 : ArrayFormat::kBinary64)
                                : (bits32 ? ArrayFormat::kHfpShort : ArrayFormat::kHfpLong);
  }
  for (const std::string& list : words.shown) {
    std::string unknown = ShownFormats(list, request.shown);
    // The request is only partly filled at this point; the action tells the caller not to run it.
    if (!unknown.empty()) {
      parse.action = CliParse::Action::kUsageError;
      parse.text = std::move(unknown);
      return;
    }
  }
}

// The program's commands and their options, bound to one parse's request: the conversion's
// and the one subcommand named (all of them where none is), since setting up CLI11's options is
// most of a short run's time.
struct Commands {
  // The options of app refer to parse and words in this same object, so a Commands has to stay
  // where it was built. The constructor's body binds them once all members exist.
  CLI::App app{"", kProgram};
  CliParse parse;
  ConversionWords words;
  // Stays null when the subcommand was not set up, as do the other three pointers; Parsed accepts
  // that.
  CLI::App* recode = nullptr;
  std::optional<RecodeOptions> recodeOptions;
  CLI::App* segy = nullptr;
  std::optional<SegyOptions> segyOptions;
  CLI::App* dump = nullptr;
  std::optional<DumpOptions> dumpOptions;
  CLI::App* sniff = nullptr;
  std::optional<SniffOptions> sniffOptions;

  // Without a value every command is set up, and kConvert gives the conversion alone. kSegyInfo
  // and kSegyRecode match no test below, so a caller has to pass kSegy for them.
  explicit Commands(std::optional<Command> only = std::nullopt) {
    const auto wants = [&](Command command) { return !only || *only == command; };
    AddConversionOptions(app, parse.request, words);
    if (wants(Command::kRecode)) {
      recode = app.add_subcommand(kRecode);
      recode->group("");  // the conversion's usage names it
      // The options object is made only now because it adds its options to the subcommand, and it
      // is kept because its Finish is needed after the parse.
      recodeOptions.emplace(*recode, parse.recode);
    }
    if (wants(Command::kSegy)) {
      segy = app.add_subcommand(kSegy);
      segy->group("");
      segyOptions.emplace(*segy, parse.segyInfo, parse.segyRecode);
    }
    if (wants(Command::kDump)) {
      dump = app.add_subcommand(kDump);
      dump->group("");
      dumpOptions.emplace(*dump, parse.dump);
    }
    if (wants(Command::kSniff)) {
      sniff = app.add_subcommand(kSniff);
      sniff->group("");
      sniffOptions.emplace(*sniff, parse.sniff);
    }
  }
};

bool Parsed(const CLI::App* command) {
  return command != nullptr && command->parsed();
}

}  // namespace

const char* CommandName(Command command) {
  // There is no default label, so a compiler that checks switches over enums can point to a
  // command added later; kConvert falls out to the plain program name.
  switch (command) {
    case Command::kRecode:
      return "kelvarin-cli recode";
    case Command::kSegy:
      return "kelvarin-cli segy";
    case Command::kSegyInfo:
      return "kelvarin-cli segy info";
    case Command::kSegyRecode:
      return "kelvarin-cli segy recode";
    case Command::kDump:
      return "kelvarin-cli dump";
    case Command::kSniff:
      return "kelvarin-cli sniff";
    case Command::kConvert:
      break;
  }
  return kProgram;
}

namespace {

// segy's own subcommand, when it is the second argument.
Command SegyCommand(int argc, const char* const* argv) {
  // Only the argument right after segy counts: with "segy --help info" the command stays kSegy.
  if (argc > 2 && std::string(argv[2]) == kInfo) return Command::kSegyInfo;
  if (argc > 2 && std::string(argv[2]) == kRecode) return Command::kSegyRecode;
  return Command::kSegy;
}

}  // namespace

void ReadCommands(const std::function<void(const CLI::App&)>& read) {
  // Built without a choice, so it holds every subcommand. It lives only until read returns, and
  // read must not keep the reference.
  const Commands commands;
  read(commands.app);
}

CliParse ParseCommandLine(int argc, const char* const* argv) {
  // The subcommand is the first argument or none: after an option, "recode" is a TEXT. Each
  // command's arguments are sorted by its own options.
  const std::string first = argc > 1 ? argv[1] : "";
  const bool subcommand = first == kRecode;
  const bool segyCommand = first == kSegy;
  const bool dumpCommand = first == kDump;
  const bool sniffCommand = first == kSniff;
  const Command command = subcommand     ? Command::kRecode
                          : segyCommand  ? SegyCommand(argc, argv)
                          : dumpCommand  ? Command::kDump
                          : sniffCommand ? Command::kSniff
                                         : Command::kConvert;
  // TEXT alone, the usual call from scripts, takes every option's default: CLI11 is not needed.
  if (command == Command::kConvert) {
    // These two lists are local to the attempt. If it does not apply, the arguments are sorted
    // again below, and only that second sorting reports a problem.
    std::vector<std::string> options;
    std::vector<std::string> operands;
    if (SortArguments(argc, argv, kOptions, IsNegativeNumber, options, operands).empty() &&
        options.empty() && operands.size() == 1) {
      CliParse parse;
      parse.request.form.m_strInput = operands.front();
      // Cannot end in a usage error: default words have an empty --show list, the one source of
      // errors there.
      FinishConversion(ConversionWords{}, parse);
      return parse;
    }
  }
  // The program's help names every command's usage.
  const bool help =
      command == Command::kConvert && std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument) == "--help" || std::string_view(argument) == "-h";
      });
  // All three segy commands become kSegy here, the only one of them that Commands knows.
  Commands commands(help ? std::nullopt : std::optional(segyCommand ? Command::kSegy : command));
  CLI::App& app = commands.app;
  // A reference into commands, so CLI11's writes show up in it, and each return below hands out a
  // copy before commands goes away.
  CliParse& parse = commands.parse;
  const ConversionWords& words = commands.words;
  CLI::App* const recode = commands.recode;
  CLI::App* const segy = commands.segy;
  parse.command = command;
  std::vector<std::string> options;
  std::vector<std::string> operands;
  std::string problem;
  if (subcommand) {
    // Shifted by one, "recode" stands where SortArguments otherwise finds the program's name, and
    // is not sorted. The nullptr means that no test for negative numbers applies to file operands.
    problem = SortArguments(argc - 1, argv + 1, RecodeOptions::Names(), nullptr, options, operands);
    if (problem.empty()) problem = RecodeOptions::FilesProblem(operands);
    // The sorting left the command word out, and CLI11 needs it ahead of the options to hand them
    // to the subcommand.
    options.insert(options.begin(), kRecode);
    app.get_option("TEXT")->required(false);  // CLI11 checks it though recode runs instead
  } else if (dumpCommand || sniffCommand) {
    problem = SortArguments(argc - 1, argv + 1,
                            dumpCommand ? DumpOptions::Names() : SniffOptions::Names(), nullptr,
                            options, operands);
    if (problem.empty()) problem = OneFileProblem(operands);
    options.insert(options.begin(), dumpCommand ? kDump : kSniff);
    app.get_option("TEXT")->required(false);
  } else if (parse.command == Command::kSegyInfo || parse.command == Command::kSegyRecode) {
    const bool info = parse.command == Command::kSegyInfo;
    // Shifted by two, so that "info" or "recode" takes the place of the program's name; both words
    // are put back in front below.
    problem = SortArguments(argc - 2, argv + 2,
                            info ? SegyOptions::InfoNames() : SegyOptions::RecodeNames(), nullptr,
                            options, operands);
    if (problem.empty()) problem = SegyOptions::FilesProblem(operands, info ? 1 : 2);
    options.insert(options.begin(), {kSegy, info ? kInfo : kRecode});
    app.get_option("TEXT")->required(false);
  } else if (segyCommand) {
    // No subcommand of segy: its help, or CLI11's word that one is needed.
    options.assign(argv + 1, argv + argc);
    app.get_option("TEXT")->required(false);
  } else {
    problem = SortArguments(argc, argv, kOptions, IsNegativeNumber, options, operands);
    // Only too many operands are caught here; a missing TEXT is left to CLI11, which has it as
    // required.
    if (problem.empty() && operands.size() > 1) {
      problem = "more than one TEXT given: " + operands[1];
    }
  }
  // Help and the version come before any value is checked: `recode --help --from x` prints the
  // help; the first of them given counts.
  const auto info = std::find_if(options.begin(), options.end(), [](const std::string& option) {
    return option == "--help" || option == "-h" || option == "--version";
  });
  // A problem found by the sorting goes before help and version, so both tests ask for an empty
  // problem first.
  if (problem.empty() && info != options.end() && *info == "--version") {
    parse.action = CliParse::Action::kPrint;
    parse.text = VersionText();
    return parse;
  }
  if (problem.empty() && info != options.end()) {
    // The command's own words stay: recode, segy, segy info, segy recode.
    const std::size_t commandWords =
        subcommand || dumpCommand || sniffCommand                                      ? 1
        : parse.command == Command::kSegyInfo || parse.command == Command::kSegyRecode ? 2
        : segyCommand                                                                  ? 1
                                                                                       : 0;
    // Everything after the command's words goes, so no other option can fail before the help:
    // {segy, info, --from, --help} becomes {segy, info} and then gets --help back.
    options.resize(commandWords);
    options.emplace_back("--help");
    operands.clear();
  }
  if (!problem.empty()) {
    parse.action = CliParse::Action::kUsageError;
    parse.text = std::move(problem);
    return parse;
  }
  try {
    // CLI11 takes a vector of arguments from its back and uses it up, so ForCli11 has to deliver
    // it in that order.
    std::vector<std::string> args = ForCli11(options, operands);
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    parse.action = CliParse::Action::kPrint;
    parse.text = app.help();  // the subcommand's, when it was given
    return parse;
  } catch (const CLI::CallForVersion&) {
    parse.action = CliParse::Action::kPrint;
    parse.text = VersionText();
    return parse;
  } catch (const CLI::ParseError& error) {
    // This handler has to stay last: CLI11's CallForHelp and CallForVersion are ParseErrors too
    // and would end here as usage errors.
    parse.action = CliParse::Action::kUsageError;
    parse.text = error.what();
    return parse;
  }
  if (Parsed(recode)) {
    // Finish checks what CLI11 cannot check option by option and completes parse.recode, so it has
    // to run before the return.
    std::string layoutProblem = commands.recodeOptions->Finish();
    if (!layoutProblem.empty()) {
      parse.action = CliParse::Action::kUsageError;
      parse.text = std::move(layoutProblem);
    }
    return parse;
  }
  if (Parsed(segy)) {
    commands.segyOptions->Finish();
    return parse;
  }
  if (Parsed(commands.dump) || Parsed(commands.sniff)) {
    std::string finishProblem =
        Parsed(commands.dump) ? commands.dumpOptions->Finish() : commands.sniffOptions->Finish();
    if (!finishProblem.empty()) {
      parse.action = CliParse::Action::kUsageError;
      parse.text = std::move(finishProblem);
    }
    return parse;
  }
  // Reached only when no subcommand was parsed. It can still turn the parse into a usage error,
  // for an unknown name in --show.
  FinishConversion(words, parse);
  return parse;
}

}  // namespace kelvarin::cli
