// The command line of kelvarin-cli: the dialog's three options, output switches and TEXT, or the
// subcommands recode, segy info, segy recode, dump and sniff and their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <kelvarin/form_state.h>
#include <kelvarin/formats.h>
#include "dump_command_line.h"
#include "recode_command_line.h"
#include "segy_command_line.h"

namespace kelvarin::cli {

struct CliRequest {
  FormState form;  // options set; m_strInput holds TEXT
  bool json = false;
  bool strict = false;
  bool explain = false;    // fields, exact values and losses after the results
  bool shortest = false;   // the decimal result as the shortest text that reads back, not "%lf"
  bool fromStdin = false;  // TEXT was "-": one input text per line
  bool bytes = false;      // --order bytes: patterns read and written as their bytes in memory
  // TEXT is a pattern of this format, read by the format's width and the order: --input names
  // a format beyond the dialog's, or --order bytes comes with a hexadecimal input.
  std::optional<ArrayFormat> patternFormat;
  std::vector<ArrayFormat> shown;  // --show: results of these formats after the five
};

enum class Command { kConvert, kRecode, kSegy, kSegyInfo, kSegyRecode, kDump, kSniff };

// What the command line asks for: a conversion or a recode, text to print (help or version), or
// nothing but a usage error.
struct CliParse {
  enum class Action { kRun, kPrint, kUsageError };
  Action action = Action::kRun;
  Command command = Command::kConvert;
  CliRequest request;    // kConvert
  RecodeRequest recode;  // kRecode
  SegyInfoRequest segyInfo;
  SegyRecodeRequest segyRecode;
  DumpRequest dump;
  SniffRequest sniff;
  std::string text;  // kPrint: the text to write; kUsageError: the problem, in one line
};

// "kelvarin-cli", "kelvarin-cli recode" or "kelvarin-cli segy info", as messages name the
// command.
const char* CommandName(Command command);

// The longest line that batch mode reads; a longer one is an error of that line.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

CliParse ParseCommandLine(int argc, const char* const* argv);

// Lets `read` see the program's commands as ParseCommandLine sets them up: their options and help.
void ReadCommands(const std::function<void(const CLI::App&)>& read);

}  // namespace kelvarin::cli
