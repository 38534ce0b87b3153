// The bash completion script of kelvarin-cli, written from the commands' own options.
#include "bash_completion.h"

#include <CLI/CLI.hpp>

#include <kelvarin/formats.h>
#include "command_line.h"
#include "help_format.h"
#include "recode_command_line.h"

namespace kelvarin::cli {

namespace {

// The words an option's value may be, as its help names them: "big|little", FORMAT (every
// format's name), or a list of them ("decimal|intel|non-intel|FORMAT", "FORMAT[,FORMAT]...").
std::string ValueWords(const CLI::Option& option) {
  // This is the text the help shows for the value, so the completion follows a change of the help
  // without an edit here.
  const std::string text = option.get_option_text();
  const std::string_view label = kFormatLabel;
  const bool list = text.find('|') != std::string::npos;
  // A label that is neither a list nor a format, such as a plain placeholder, has no fixed words
  // and gives an empty string.
  if (!list && !text.starts_with(label)) return {};
  std::string words;
  const auto add = [&words](std::string_view word) {
    if (!words.empty()) words += ' ';
    words += word;
  };
  // Takes one word per turn, with the text's end standing in for a missing last bar. For
  // "decimal|FORMAT", 14 characters long, the words start at 0 and 8; `at` then becomes 15 and the
  // loop ends.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t bar = std::min(text.find('|', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, bar - at);
    // Only the beginning is compared, so "FORMAT[,FORMAT]..." is replaced by the format names as
    // well.
    if (word.starts_with(label)) {
      for (const Format& format : kFormats) add(format.name);
    } else {
      add(word);
    }
    at = bar + 1;
  }
  return words;
}

// The case arms of the script, and the commands it knows.
struct Arms {
  std::string paths;     // each subcommand's words joined by ':', "segy:info", shallow ones first
  std::string children;  // each command's subcommands
  std::string options;   // each command's options
  std::string values;    // the words each option takes, keyed "command --option"
  // The leading bar lets the script look for "|recode|" and match whole commands only, the first
  // one included.
  std::string files = "|";  // the commands whose operands are files, each between bars
};

// The arms of one command ("" for the program's own) and of its subcommands.
void AddCommand(const CLI::App& app, const std::string& command, Arms& arms) {
  // Gathers the option names for this command's arm, each followed by a space.
  std::string names;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_positional()) {
      // The search keeps a command with several file operands from being listed more than once.
      if (option->get_type_name() == kFileLabel &&
          arms.files.find("|" + command + "|") == std::string::npos) {
        arms.files += command + "|";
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
    // A flag gets no arm, so the script's `*)` clears `takes` and goes on as if no option came
    // before. An option with a value gets one even when its words are empty: the script then
    // offers nothing, rather than subcommands or files. substr(1) drops the bar before the first
    // pattern.
    if (option->get_items_expected_max() != 0) {
      arms.values += "    " + patterns.substr(1) + ") words='" + ValueWords(*option) + "' ;;\n";
    }
  }
  // Drops the last space. This relies on each command having at least one named option, since
  // pop_back needs a string that is not empty.
  names.pop_back();
  arms.options += "    '" + command + "') words='" + names + "' ;;\n";
  std::string children;
  // With an empty filter CLI11 returns every subcommand defined; without an argument it would
  // return only those parsed from a command line.
  for (const CLI::App* sub : app.get_subcommands({})) {
    children += (children.empty() ? "" : " ") + sub->get_name();
    const std::string path = command.empty() ? sub->get_name() : command + " " + sub->get_name();
    std::string joined = path;
    // The script's `for path in` splits at spaces, so a path of several words has to be one word
    // there; the script turns the colons back into spaces.
    for (char& c : joined) {
      if (c == ' ') c = ':';
    }
    arms.paths += (arms.paths.empty() ? "" : " ") + joined;
  }
  if (!children.empty()) arms.children += "    '" + command + "') words='" + children + "' ;;\n";
  // A second loop, so that a command's path is listed before those of its own subcommands. The
  // script keeps the last path that matches, which must be the deepest.
  for (const CLI::App* sub : app.get_subcommands({})) {
    AddCommand(*sub, command.empty() ? sub->get_name() : command + " " + sub->get_name(), arms);
  }
}

}  // namespace

// The arms are gathered first, then set into a fixed script. For "segy info" and a third word
// being typed, COMP_CWORD is 3: "segy" matches with depth 1, then "segy:info" with depth 2, and as
// 3 is depth + 1 its subcommands would be offered. The word at the cursor never counts as a
// command, because a path must have fewer words than COMP_CWORD. The words stand between single
// quotes in the script, so no option name or value word may contain one.
std::string BashCompletion() {
  Arms arms;
  ReadCommands([&](const CLI::App& app) { AddCommand(app, "", arms); });
  return "# bash completion for kelvarin-cli: written from the program's options at build time.\n"
         "\n"
         "_kelvarin_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option= words=\n"
         "  local command= depth=0 path\n"
         "  # The words after the program's name that name a subcommand, the deepest one.\n"
         "  for path in " +
         arms.paths +
         "; do\n"
         "    local -a parts=(${path//:/ })\n"
         "    if ((${#parts[@]} < COMP_CWORD)) &&\n"
         "      [[ \"${COMP_WORDS[*]:1:${#parts[@]}}\" == \"${parts[*]}\" ]]; then\n"
         "      command=${parts[*]} depth=${#parts[@]}\n"
         "    fi\n"
         "  done\n"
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
         arms.values +
         "    *) takes= ;;\n"
         "    esac\n"
         "    if [[ -n $takes ]]; then\n"
         "      COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "      return 0\n"
         "    fi\n"
         "  fi\n"
         "  if [[ $cur == -* ]]; then\n"
         "    case \"$command\" in\n" +
         arms.options +
         "    esac\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "    return 0\n"
         "  fi\n"
         "  # Right after a command: its subcommands.\n"
         "  if ((COMP_CWORD == depth + 1)); then\n"
         "    case \"$command\" in\n" +
         arms.children +
         "    esac\n"
         "  fi\n"
         "  if [[ -n $words ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  elif [[ '" +
         arms.files +
         "' == *\"|$command|\"* ]]; then\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "  return 0\n"
         "}\n"
         "complete -F _kelvarin_cli kelvarin-cli\n";
}

}  // namespace kelvarin::cli
