// The bash completion script of kelvarin-cli, written from the commands' own options.
#include "bash_completion.h"

#include <CLI/CLI.hpp>

#include <kelvarin/formats.h>
#include "command_line.h"
#include "help_format.h"
#include "recode_command_line.h"

namespace kelvarin::cli {

namespace {

// The words an option's value may be, as its help names them: "big|little", or FORMAT.
std::string ValueWords(const CLI::Option& option) {
  std::string words = option.get_option_text();
  if (words == kFormatLabel) {
    words.clear();
    for (const Format& format : kFormats)
      words += std::string(words.empty() ? "" : " ") + format.name;
    return words;
  }
  if (words.find('|') == std::string::npos) return {};
  for (char& c : words) {
    if (c == '|') c = ' ';
  }
  return words;
}

// The case arms of one command ("" for the program's own): its options, the values of each, and
// whether its operands are files.
void AddCommand(const CLI::App& app, const std::string& command, std::string& options,
                std::string& values, std::string& files) {
  std::string names;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_positional()) {
      if (option->get_type_name() == kFileLabel &&
          files.find(" " + command + " ") == std::string::npos) {
        files += command + " ";
      }
      continue;
    }
    std::string patterns;  // "recode --from", one for each name
    for (const std::string& name : option->get_snames()) {
      names += "-" + name + " ";
      patterns += "|\"" + command + " -" + name + "\"";
    }
    for (const std::string& name : option->get_lnames()) {
      names += "--" + name + " ";
      patterns += "|\"" + command + " --" + name + "\"";
    }
    if (option->get_items_expected_max() != 0) {
      values += "    " + patterns.substr(1) + ") words='" + ValueWords(*option) + "' ;;\n";
    }
  }
  names.pop_back();
  options += "    '" + command + "') words='" + names + "' ;;\n";
}

}  // namespace

std::string BashCompletion() {
  std::string subcommands;
  std::string options;
  std::string values;
  std::string files = " ";  // the commands whose operands are files, each between blanks
  ReadCommands([&](const CLI::App& app) {
    AddCommand(app, "", options, values, files);
    for (const CLI::App* sub : app.get_subcommands({})) {
      subcommands += std::string(subcommands.empty() ? "" : " ") + sub->get_name();
      AddCommand(*sub, sub->get_name(), options, values, files);
    }
  });
  return "# bash completion for kelvarin-cli: written from the program's options at build time.\n"
         "\n"
         "_kelvarin_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option= words=\n"
         "  local command= subcommands='" +
         subcommands +
         "'\n"
         "  # A subcommand is the first argument or none.\n"
         "  if [[ $COMP_CWORD -gt 1 && \" $subcommands \" == *\" ${COMP_WORDS[1]} \"* ]]; then\n"
         "    command=${COMP_WORDS[1]}\n"
         "  fi\n"
         "  # A value after --option or --option= (bash makes '=' a word of its own).\n"
         "  if [[ $cur == = ]]; then\n"
         "    option=$prev cur=\n"
         "  elif [[ $prev == = && $COMP_CWORD -gt 1 ]]; then\n"
         "    option=${COMP_WORDS[COMP_CWORD-2]}\n"
         "  elif [[ $prev == -* ]]; then\n"
         "    option=$prev\n"
         "  fi\n"
         "  if [[ -n $option ]]; then\n"
         "    local takes=1\n"
         "    case \"$command $option\" in\n" +
         values +
         "    *) takes= ;;\n"
         "    esac\n"
         "    if [[ -n $takes ]]; then\n"
         "      COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "      return 0\n"
         "    fi\n"
         "  fi\n"
         "  if [[ $cur == -* ]]; then\n"
         "    case \"$command\" in\n" +
         options +
         "    esac\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  elif [[ -z $command && $COMP_CWORD -eq 1 ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
         "  elif [[ -n $command && '" +
         files +
         "' == *\" $command \"* ]]; then\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "  return 0\n"
         "}\n"
         "complete -F _kelvarin_cli kelvarin-cli\n";
}

}  // namespace kelvarin::cli
