// The help of kelvarin-cli's commands in the GNU manner: the usage first, one line on what the
// command does, the options in two columns, then topics, the exit statuses and examples, all
// wrapped at 80 columns; and the version with its copyright and license.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace kelvarin::cli {

constexpr std::size_t kHelpWidth = 80;
// The type name of an operand that names a file, for completion.
constexpr const char* kFileLabel = "FILE";
// Where the descriptions of options and terms start; a longer term gets a line of its own.
constexpr std::size_t kHelpColumn = 26;

// A term over its description, or a paragraph of its own where the term is empty.
struct HelpEntry {
  std::string term;
  std::string text;
};

// A part of the help after the options: a title that ends in ':' (or none) over its entries.
struct HelpTopic {
  std::string title;
  std::vector<HelpEntry> entries;
  std::size_t column = kHelpColumn;  // where the descriptions start
};

// What a command's help says besides its options, which CLI11 holds.
struct HelpPage {
  std::vector<std::string> usages;      // each after the command's name: "[OPTION]... TEXT"
  std::string summary;                  // one line: what the command does
  std::vector<std::string> paragraphs;  // before the options: what the operands are
  std::vector<HelpTopic> topics;        // after the options
  std::vector<HelpEntry> exitStatuses;  // the status, what it means
  std::vector<std::string> examples;    // command lines
};

// The registry's formats under `title`: each name with its size, usual byte order and family.
HelpTopic FormatsTopic(std::string title);

// Writes a command's help from its HelpPage and its CLI11 options.
class GnuHelp : public CLI::Formatter {
 public:
  explicit GnuHelp(HelpPage page) : m_page(std::move(page)) {}
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  const HelpPage& Page() const { return m_page; }

 private:
  HelpPage m_page;
};

// Gives `app` this help and the flags -h, --help and --version.
void UseGnuHelp(CLI::App& app, HelpPage page);

// The HelpPage of `app`, if it has GNU help; else nullptr.
const HelpPage* PageOf(const CLI::App& app);

// An option's name as help shows it: "-h, --help", "    --input=decimal|intel|non-intel".
std::string OptionLabel(const CLI::Option& option);

// `term` at two columns in and `text` from `column` (a paragraph from the margin where `term` is
// empty), wrapped at kHelpWidth.
std::string LayOut(const HelpEntry& entry, std::size_t column = kHelpColumn);

// --version: the program, the package and the version; the copyright; the license.
std::string VersionText();

}  // namespace kelvarin::cli
