// The command line of kelvarin-cli recode: the two formats and their byte orders, the rounding,
// the report switches and the two files.
#include "recode_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "argument_sort.h"
#include "help_format.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

// Declares recode's options on a CLI11 command and turns the words given into a RecodeRequest. The
// constructor binds the plain flags and the two files straight to the request, while formats, byte
// orders, rounding and layout are first kept as text in the object. After the parse, Finish
// resolves that text into the request and ends with LayoutFinish, whose limits need the source
// format that Finish has just set. Problems come back as one line of text, and an empty string
// means none.
const OptionNames kOptions{
    {"--saturate", "--summary", "--json", "--no-progress", "--help", "-h", "--version"},
    {"--from", "--to", "--from-endian", "--to-endian", "--rounding", "--skip", "--count",
     "--record"}};

template <std::size_t n>
std::vector<std::string> Words(const std::array<const char*, n>& words) {
  return {words.begin(), words.end()};
}

// Built from kFormats, so a format added to that table is accepted by --from and --to and listed
// in the help without a change here.
std::vector<std::string> FormatWords() {
  std::vector<std::string> names;
  for (const Format& format : kFormats) names.emplace_back(format.name);
  return names;
}

// Upper limit for the byte sums in LayoutFinish, which are held in 64 bits.
constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint64_t>::max();

// A count in decimal digits only: no sign, no space, nothing past 2^64 - 1.
std::optional<std::uint64_t> Count(const std::string& word) {
  // 2^64 - 1 has 20 digits, so a longer word is refused, even one that is long only through
  // leading zeros. The empty word is refused too, which makes :100 an invalid --record.
  if (word.empty() || word.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char digit : word) {
    if (digit < '0' || digit > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(digit - '0');
    // Tested before the multiplication, which could otherwise wrap. After 1844674407370955161 a
    // digit 5 passes and gives 2^64 - 1, while a digit 6 lowers the limit to 1844674407370955160
    // and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

// The position of the word in the array becomes the enum value, so the array must list its names
// in the order of the enumerators. A word not in the array would give n; the IsMember checks on
// the options keep such words out.
template <typename Enum, std::size_t n>
Enum ValueOf(const std::array<const char*, n>& words, const std::string& word) {
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const char* candidate) { return word == candidate; });
  return static_cast<Enum>(found - words.begin());
}

// A line a format: its name, the bytes of an element, its usual byte order and its family.
HelpTopic FormatsTopic() {
  HelpTopic topic{
      "Formats, with the size of an element and the byte order taken by default:", {}, 13};
  for (const Format& format : kFormats) {
    // A format with a single order shows no endianness, in line with Finish, which refuses both
    // endian options for it.
    const std::string order = format.oneOrder
                                  ? std::string("VAX order")
                                  : OrderName(format.usualOrder) + std::string("-endian");
    topic.entries.push_back({format.name, std::to_string(format.size) +
                                              (format.size == 1 ? " byte, " : " bytes, ") + order +
                                              ", " + FamilyName(format.family)});
  }
  return topic;
}

// The format list and the rounding names come from the tables, but the other text is written by
// hand. The 64 MiB of the progress line, for one, repeats kProgressAbove in recode_command.cpp, so
// a change there is needed here as well.
HelpPage Page() {
  return {
      .usages = {"[OPTION]... [IN [OUT]]"},
      .summary = "Convert a file of binary floating-point numbers from one format to another.",
      .paragraphs =
          {"Each element of IN is converted from one of the formats below to another and "
           "written to OUT; --summary tells what was lost. IN is - or none for standard input, "
           "OUT - or none for standard output. OUT may be IN itself: a file is "
           "replaced only once the whole run succeeded.",
           "A file of records is converted with --skip, --count and --record: "
           "--skip's header first, then --count's elements or --record's records, "
           "each HEAD bytes copied unchanged and ELEMENTS elements converted, to the "
           "end of IN; the summary counts the converted elements only."},
      .topics =
          {FormatsTopic(),
           {"Rounding:",
            {{RoundingName(Rounding::kTruncate),
              "each element gets the bits the conversion of kelvarin-cli and the dialog gives it: "
              "System/360 and binary64 results truncated, binary32 rounded to nearest even from "
              "the truncated binary64, magnitudes of 2^252 or more (infinities too) clamped to "
              "the largest System/360 magnitude of their sign, any NaN written to System/360 as "
              "the positive largest magnitude, magnitudes below 2^-260 written as zero, a "
              "signalling NaN quieted. Between any other two formats the exact value cut "
              "toward zero (IEEE and x87: overflow to the largest finite magnitude)"},
             {RoundingName(Rounding::kNearest),
              "the exact value of each element rounded once to the target, to nearest with ties "
              "to even (IEEE and x87: overflow to infinity, gradual underflow; fp8-e4m3: overflow "
              "to NaN; System/360: the out-of-range rules of truncate)"},
             {"",
              "In both, VAX has no infinity, NaN, subnormal or -0: an overflow or infinity is "
              "clamped to the largest magnitude of its sign, a result below the smallest "
              "normal is zero, a NaN is written as the reserved operand. x87's invalid "
              "encodings and VAX's reserved operand are read as the indefinite NaN."},
             {"",
              "Both read a System/360 pattern with characteristic 0, or fraction 0, as +0. "
              "With the same format on both sides only the byte order changes: every "
              "element keeps its bits."}},
            12},
           {"", SummaryKindsHelp()},
           {"",
            {{"",
              "A progress line is shown on standard error when it is a terminal and IN "
              "is a file of more than 64 MiB."}}},
           {"Files:",
            {{"OUT.kelvarin-XXXXXXXX.tmp",
              "OUT while it is written, beside it and renamed over it at the end; a run killed "
              "outright (SIGKILL) may leave it behind: it is safe to delete"}}}},
      .exitStatuses =
          {{"0", "every element was converted and written"},
           {"1",
            "IN cannot be read, OUT cannot be written, or IN does not end with "
            "a whole element or a whole record (OUT as a file is then left as it was; on "
            "standard output the whole elements before are written)"},
           {"2", "a usage error"}},
      .examples = {"kelvarin-cli recode --from hfp-short --to binary32 --summary a.ibm a.f32",
                   "kelvarin-cli recode --from hfp-short --to binary32 --record 4:100 "
                   "a b"}};
}

}  // namespace

// CLI11 keeps references to the members and to the request and writes to them during the parse, so
// both objects must outlive it.
RecodeOptions::RecodeOptions(CLI::App& command, RecodeRequest& request) : m_request(request) {
  command.add_option("--from", m_from, "the format of IN (required)")
      ->required()
      ->check(CLI::IsMember(FormatWords()))
      ->option_text(kFormatLabel);
  command.add_option("--to", m_to, "the format of OUT (required)")
      ->required()
      ->check(CLI::IsMember(FormatWords()))
      ->option_text(kFormatLabel);
  // No default is set: an order left empty tells Finish to take the usual one of the format.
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
  // Taken as text, like --count and --record, so that Count decides which digits are valid and
  // LayoutFinish words the message.
  command.add_option("--skip", m_skip, "copy the first BYTES of IN unchanged (a file header)")
      ->option_text("BYTES");
  command
      .add_option("--count", m_count,
                  "convert N elements (after --skip) and copy what follows unchanged")
      ->option_text("N");
  command
      .add_option("--record", m_record,
                  "repeat to the end: copy HEAD bytes unchanged, convert ELEMENTS elements")
      ->option_text("HEAD:ELEMENTS");
  // Goes directly into the spec. Finish assigns the other members one by one and so leaves this
  // flag as parsed.
  command.add_flag("--saturate", request.spec.saturate,
                   "write an overflow or an infinity as the largest finite magnitude of its sign");
  command.add_flag("--summary", request.summary,
                   "after the run, tell on standard error what the conversion did");
  command.add_flag("--json", request.json,
                   "write the summary as one JSON object (implies --summary)");
  command.add_flag("--no-progress", m_noProgress, "never show a progress line");
  // The positional arguments fill in this order, so a single file is IN, and a name not given
  // keeps its "-".
  command.add_option("IN", request.in)->type_name(kFileLabel);
  command.add_option("OUT", request.out)->type_name(kFileLabel);
  UseGnuHelp(command, Page());
}

// The first list holds the words that stand alone, the second those that take a value. An option
// added in the constructor belongs in one of them.
const OptionNames& RecodeOptions::Names() {
  return kOptions;
}

// The message names the first surplus file, the third one given.
std::string RecodeOptions::FilesProblem(const std::vector<std::string>& files) {
  if (files.size() > 2) return "more files than IN and OUT: " + files[2];
  if (std::find(files.begin(), files.end(), "") != files.end()) return "a file name is empty";
  return {};
}

// Const only for the object itself: the results are written through the m_request reference. When
// a problem is returned, the request may already be partly filled and is not to be run.
std::string RecodeOptions::Finish() const {
  RecodeSpec& spec = m_request.spec;
  spec.from = *FormatNamed(m_from);  // the option's check admits registry names only
  spec.to = *FormatNamed(m_to);
  // Needs spec.from, since the default order depends on the format.
  spec.fromOrder = m_fromOrder.empty() ? UsualOrder(spec.from)
                                       : ValueOf<ByteOrder>(kByteOrderNames, m_fromOrder);
  spec.toOrder =
      m_toOrder.empty() ? UsualOrder(spec.to) : ValueOf<ByteOrder>(kByteOrderNames, m_toOrder);
  spec.rounding = ValueOf<Rounding>(kRoundingNames, m_rounding);
  // Looks at the word given, not at the order resolved above, so either order is refused, even one
  // equal to the usual order.
  if (!m_fromOrder.empty() && FormatOf(spec.from).oneOrder) {
    return "--from-endian: " + m_from + " elements lie in VAX order only";
  }
  if (!m_toOrder.empty() && FormatOf(spec.to).oneOrder) {
    return "--to-endian: " + m_to + " elements lie in VAX order only";
  }
  // RunRecode tests summary alone and looks at json only to choose the form, so --json has to
  // switch summary on.
  m_request.summary = m_request.summary || m_request.json;
  m_request.progress = !m_noProgress;
  return LayoutFinish();
}

// The skip is read first because the limit on --count subtracts it.
std::string RecodeOptions::LayoutFinish() const {
  if (!m_skip.empty()) {
    const std::optional<std::uint64_t> skip = Count(m_skip);
    if (!skip) return "--skip: " + m_skip + " is not a number of bytes";
    m_request.skip = *skip;
  }
  if (!m_count.empty()) {
    const std::optional<std::uint64_t> count = Count(m_count);
    if (!count) return "--count: " + m_count + " is not a number of elements";
    // LayoutOf would follow --count and silently drop the record, so the pair is refused here.
    if (!m_record.empty()) return "--count and --record cannot be given together";
    // Divides rather than multiplies, so the test cannot wrap, and skip + count * size then fits
    // in 64 bits. With no skip and 4-byte elements the most is 4611686018427387903. A count of 0
    // passes and means that everything is copied.
    if (*count > (kMostBytes - m_request.skip) / ElementSize(m_request.spec.from)) {
      return "--count: " + m_count + " elements are more bytes than a file holds";
    }
    m_request.count = *count;
  }
  if (!m_record.empty()) {
    // Splits at the first colon: 4:100 gives 4 and 100. With 4:100:2 the second part is 100:2,
    // which Count refuses for its colon, and without a colon both parts stay empty.
    const std::size_t colon = m_record.find(':');
    const std::optional<std::uint64_t> head =
        colon == std::string::npos ? std::nullopt : Count(m_record.substr(0, colon));
    const std::optional<std::uint64_t> elements =
        colon == std::string::npos ? std::nullopt : Count(m_record.substr(colon + 1));
    if (!head || !elements) {
      return "--record: " + m_record + " is not HEAD:ELEMENTS, two numbers such as 240:1000";
    }
    // With HEAD also 0 a record would take no bytes, and IncompleteMessage divides by the record's
    // size. A HEAD of 0 alone is allowed; LayoutOf then leaves out the copy step.
    if (*elements == 0) return "--record: " + m_record + " converts no element: ELEMENTS is 0";
    // Limits the size of one record, HEAD plus the bytes of its elements: 4:100 with 4-byte
    // elements makes 404.
    if (*elements > (kMostBytes - *head) / ElementSize(m_request.spec.from)) {
      return "--record: " + m_record + " is more bytes than a file holds";
    }
    // A set recordHead, even 0, is what selects the record layout in LayoutOf; recordElements
    // counts only along with it.
    m_request.recordHead = *head;
    m_request.recordElements = *elements;
  }
  return {};
}

}  // namespace kelvarin::cli
