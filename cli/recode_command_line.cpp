// The command line of kelvarin-cli recode: the two formats and their byte orders, the rounding,
// the report switches and the two files.
#include "recode_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <vector>

#include "argument_sort.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

const OptionNames kOptions{{"--summary", "--json", "--no-progress", "--help", "-h"},
                           {"--from", "--to", "--from-endian", "--to-endian", "--rounding"}};

template <std::size_t n>
std::vector<std::string> Words(const std::array<const char*, n>& words) {
  return {words.begin(), words.end()};
}

std::vector<std::string> FormatWords() {
  std::vector<std::string> names;
  for (const Format& format : kFormats) names.emplace_back(format.name);
  return names;
}

template <typename Enum, std::size_t n>
Enum ValueOf(const std::array<const char*, n>& words, const std::string& word) {
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const char* candidate) { return word == candidate; });
  return static_cast<Enum>(found - words.begin());
}

// A line a format: its name, the bytes of an element, its usual byte order and its family.
std::string FormatsHelp() {
  std::string text =
      "FORMAT, with the bytes of an element and the byte order taken unless --from-endian or\n"
      "--to-endian says otherwise:\n";
  for (const Format& format : kFormats) {
    std::string name = format.name;
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    text += "  " + name + " " + std::to_string(format.size) + " bytes, " +
            OrderName(format.usualOrder) + "-endian, " + FamilyName(format.family) + "\n";
  }
  return text;
}

std::string Footer() {
  return FormatsHelp() +
         "\n"
         "Rounding:\n"
         "  truncate  each element gets the bits the conversion of kelvarin-cli and the dialog\n"
         "            gives it: System/360 and binary64 results truncated, binary32 rounded to\n"
         "            nearest even from the truncated binary64, magnitudes of 2^252 or more\n"
         "            (infinities too) clamped to the largest System/360 magnitude of their sign,\n"
         "            any NaN written to System/360 as the positive largest magnitude, magnitudes\n"
         "            below 2^-260 written as zero, a signalling NaN quieted\n"
         "  nearest   the exact value of each element rounded once to the target, to nearest with\n"
         "            ties to even (IEEE: overflow to infinity, gradual underflow; System/360: 14\n"
         "            or 6 hexadecimal digits, and the out-of-range rules of truncate)\n"
         "Both read a System/360 pattern with characteristic 0, or fraction 0, as +0. With the\n"
         "same format on both sides only the byte order changes: every element keeps its bits.\n"
         "\n"
         "--summary writes, on standard error, the number of elements and a line for each kind\n"
         "of outcome that occurred, with its count; an element counts under every kind that\n"
         "applies to it. --json writes one JSON object with the count of every kind (its key in\n"
         "brackets):\n" +
         SummaryKindsHelp() +
         "\n"
         "A progress line is shown on standard error when it is a terminal and IN is a file of\n"
         "more than 64 MiB.\n"
         "\n"
         "Exit status: 0 when every element was converted and written; 1 when IN cannot be read,\n"
         "OUT cannot be written, or IN does not end with a whole element (OUT as a file is then\n"
         "left as it was; on standard output the whole elements before are written); 2 for a\n"
         "usage error.\n"
         "\n"
         "OUT is written to a temporary file beside it, OUT.kelvarin-XXXXXXXX.tmp, renamed over it\n"
         "at the end; a run killed outright (SIGKILL) may leave it behind: it is safe to delete.\n"
         "\n"
         "Example: kelvarin-cli recode --from hfp-short --to binary32 --summary trace.ibm "
         "trace.f32\n";
}

}  // namespace

RecodeOptions::RecodeOptions(CLI::App& command, RecodeRequest& request) : m_request(request) {
  command.description(
      "Converts a file of numbers, element by element, between IEEE 754 binary64/binary32 and "
      "System/360 hexadecimal floating point, long and short, and tells what was lost.");
  command.add_option("--from", m_from, "the format of IN (required)")
      ->required()
      ->check(CLI::IsMember(FormatWords()))
      ->option_text("FORMAT");
  command.add_option("--to", m_to, "the format of OUT (required)")
      ->required()
      ->check(CLI::IsMember(FormatWords()))
      ->option_text("FORMAT");
  command
      .add_option("--from-endian", m_fromOrder, "byte order of IN (default: that of its FORMAT)")
      ->check(CLI::IsMember(Words(kByteOrderNames)))
      ->option_text("big|little");
  command.add_option("--to-endian", m_toOrder, "byte order of OUT (default: that of its FORMAT)")
      ->check(CLI::IsMember(Words(kByteOrderNames)))
      ->option_text("big|little");
  command
      .add_option("--rounding", m_rounding,
                  "how a result with fewer digits is made (default: "
                  "truncate)")
      ->check(CLI::IsMember(Words(kRoundingNames)))
      ->option_text("truncate|nearest");
  command.add_flag("--summary", request.summary,
                   "after the run, tell on standard error what the conversion did");
  command.add_flag("--json", request.json,
                   "write the summary as one JSON object (implies --summary)");
  command.add_flag("--no-progress", m_noProgress, "never show a progress line");
  command.set_help_flag("-h,--help", "print this help and exit");
  command.add_option("IN", request.in, "the file to convert; - or none: standard input")
      ->type_name("FILE");
  command
      .add_option("OUT", request.out,
                  "the file to write (IN itself too), replaced once the whole run succeeded; - or "
                  "none: standard output")
      ->type_name("FILE");
  command.footer(Footer());
}

const OptionNames& RecodeOptions::Names() {
  return kOptions;
}

std::string RecodeOptions::FilesProblem(const std::vector<std::string>& files) {
  if (files.size() > 2) return "more files than IN and OUT: " + files[2];
  if (std::find(files.begin(), files.end(), "") != files.end()) return "a file name is empty";
  return {};
}

void RecodeOptions::Finish() const {
  RecodeSpec& spec = m_request.spec;
  spec.from = *FormatNamed(m_from);  // the option's check admits registry names only
  spec.to = *FormatNamed(m_to);
  spec.fromOrder = m_fromOrder.empty() ? UsualOrder(spec.from)
                                       : ValueOf<ByteOrder>(kByteOrderNames, m_fromOrder);
  spec.toOrder =
      m_toOrder.empty() ? UsualOrder(spec.to) : ValueOf<ByteOrder>(kByteOrderNames, m_toOrder);
  spec.rounding = ValueOf<Rounding>(kRoundingNames, m_rounding);
  m_request.summary = m_request.summary || m_request.json;
  m_request.progress = !m_noProgress;
}

}  // namespace kelvarin::cli
