// The help of kelvarin-cli's commands in the GNU manner, and the version.
#include "help_format.h"

#include <functional>
#include <sstream>
#include <utility>

#include <kelvarin/formats.h>

#include "kelvarin_version.h"

namespace kelvarin::cli {

namespace {

// Writes a command's help from two sources: the HelpPage kept in its GnuHelp formatter and the
// options that CLI11 holds. UseGnuHelp attaches the page; make_help later writes the sections in
// order and finds the pages of subcommands through PageOf. Descriptions and paragraphs are wrapped
// by LayOut and Fill, while usage lines, titles and examples go out as they stand, however long.
constexpr const char* kIndent = "  ";
// Two columns of indent, a status of one digit and the two spaces LayOut wants before a
// description: 2 + 1 + 2.
constexpr std::size_t kStatusColumn = 5;

// `words` from column `at` of the line begun in `out`, the next lines from column `column`.
void Fill(std::string& out, std::size_t at, std::size_t column, const std::string& text) {
  // Splitting at white space drops line breaks and repeated spaces, so a text cannot force a break
  // of its own.
  std::istringstream words(text);
  std::string word;
  bool first = true;
  while (words >> word) {
    // The 1 is the space before the word: from column 74 a word of 5 letters ends at 80 and stays,
    // one of 6 moves down. The first word of a line is never moved, so a word too long for the
    // width sticks out instead of leaving an empty line.
    if (!first && at + 1 + word.size() > kHelpWidth) {
      out += "\n" + std::string(column, ' ');
      at = column;
      first = true;
    }
    if (!first) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    first = false;
  }
  out += '\n';
}

std::string OptionsList(const CLI::App& app) {
  std::string text;
  for (const CLI::Option* option : app.get_options()) {
    // Operands such as FILE are passed over here, as the usage lines name them.
    if (option->nonpositional()) text += LayOut({OptionLabel(*option), option->get_description()});
  }
  return text;
}

// The required options with their values, as the usage line names them.
std::string RequiredOptions(const CLI::App& app) {
  std::string text;
  for (const CLI::Option* option : app.get_options()) {
    if (option->nonpositional() && option->get_required()) {
      // front() needs a long name, so a required option must have one.
      text += "--" + option->get_lnames().front() + "=" + option->get_option_text() + " ";
    }
  }
  return text;
}

}  // namespace

std::string OptionLabel(const CLI::Option& option) {
  std::string label;
  for (const std::string& name : option.get_snames()) label += "-" + name + ", ";
  // Four spaces take the place of "-h, ", so that the long names line up.
  if (label.empty()) label = "    ";
  for (const std::string& name : option.get_lnames()) label += "--" + name + ", ";
  // Each name was added with ", " after it; this cuts off the last one.
  label.resize(label.size() - 2);
  if (option.get_items_expected_max() != 0) label += "=" + option.get_option_text();
  return label;
}

std::string LayOut(const HelpEntry& entry, std::size_t column) {
  if (entry.term.empty()) {
    std::string out;
    Fill(out, 0, 0, entry.text);
    return out;
  }
  std::string out = kIndent + entry.term;
  if (entry.text.empty()) return out + "\n";
  // At column 26 a term of 22 characters still shares the line, as 2 + 22 + 2 = 26; one of 23
  // sends its description to the next.
  if (out.size() + 2 > column) out += "\n" + std::string(column, ' ');
  // Pads a short term up to `column`. After the line break above, `out` is already longer than
  // that, and the maximum keeps resize from cutting it.
  out.resize(std::max(out.size(), column), ' ');
  Fill(out, column, column, entry.text);
  return out;
}

std::string GnuHelp::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  std::string text;
  const char* lead = "Usage: ";
  // A command's usage names its subcommands' too, down to the last, whose help tells the rest.
  const std::function<void(const std::string&, const CLI::App&)> usage =
      [&](const std::string& command, const CLI::App& of) {
        // Where there is no page no usage line is written, but the subcommands are still visited.
        if (const HelpPage* page = PageOf(of)) {
          for (const std::string& line : page->usages) {
            text += lead + command + " " + RequiredOptions(of) + line + "\n";
            lead = "  or:  ";
          }
        }
        // The empty filter asks CLI11 for all subcommands; without an argument it would give only
        // those parsed.
        for (const CLI::App* sub : of.get_subcommands({})) {
          usage(command + " " + sub->get_name(), *sub);
        }
      };
  usage(name, *app);
  text += m_page.summary + "\n";
  for (const std::string& paragraph : m_page.paragraphs) text += "\n" + LayOut({"", paragraph});
  text += "\nOptions:\n" + OptionsList(*app);
  for (const HelpTopic& topic : m_page.topics) {
    text += "\n";
    if (!topic.title.empty()) text += topic.title + "\n";
    const HelpEntry* previous = nullptr;
    for (const HelpEntry& entry : topic.entries) {
      // A paragraph after a list stands apart from its last entry.
      if (previous && !previous->term.empty() && entry.term.empty()) text += "\n";
      text += LayOut(entry, topic.column);
      previous = &entry;
    }
  }
  if (!m_page.exitStatuses.empty()) {
    text += "\nExit status:\n";
    for (const HelpEntry& entry : m_page.exitStatuses) text += LayOut(entry, kStatusColumn);
  }
  if (!m_page.examples.empty()) {
    text += "\nExamples:\n";
    for (const std::string& example : m_page.examples) text += kIndent + example + "\n";
  }
  return text;
}

void UseGnuHelp(CLI::App& app, HelpPage page) {
  app.formatter(std::make_shared<GnuHelp>(std::move(page)));
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", VersionText(), "print the version and exit");
}

// The page belongs to the app's formatter, so the pointer is good only while the app keeps that
// formatter.
const HelpPage* PageOf(const CLI::App& app) {
  const auto help = std::dynamic_pointer_cast<GnuHelp>(app.get_formatter());
  return help ? &help->Page() : nullptr;
}

// The macros are joined to the text around them by the compiler, so they must be string literals.
std::string VersionText() {
  return "kelvarin-cli (Kelvarin) " KELVARIN_VERSION_TEXT "\n" KELVARIN_COPYRIGHT_TEXT
         "\n"
         "License MIT <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

HelpTopic FormatsTopic(std::string title) {
  // At column 13 a name of up to 9 characters, such as hfp-short, shares the line with its
  // description: 2 + 9 + 2.
  HelpTopic topic{std::move(title), {}, 13};
  for (const Format& format : kFormats) {
    const std::string order = format.oneOrder
                                  ? std::string("VAX order")
                                  : OrderName(format.usualOrder) + std::string("-endian");
    topic.entries.push_back({format.name, std::to_string(format.size) +
                                              (format.size == 1 ? " byte, " : " bytes, ") + order +
                                              ", " + FamilyName(format.family)});
  }
  return topic;
}

}  // namespace kelvarin::cli
