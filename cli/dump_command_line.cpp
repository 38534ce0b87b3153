// The command lines of kelvarin-cli dump and kelvarin-cli sniff.
#include "dump_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>

#include "help_format.h"
#include "recode_command_line.h"
#include "sniff.h"

namespace kelvarin::cli {

namespace {

// Declares the options of both commands to CLI11 and turns the parsed words into a request. The
// flags and FILE go straight into the request, while the other options wait as text in members
// until Finish reads them. An empty member there means that the option was not given. Finish must
// follow a successful parse; it checks what depends on more than one option and fills the
// remaining fields. Both classes hold the request by reference and hand CLI11 references to their
// members, so the request and the options object must outlive the parse.
const OptionNames kDumpOptions{{"--json", "--reverse", "--help", "-h", "--version"},
                               {"--format", "--endian", "--offset", "--count", "--rounding"}};
// In both tables the first list holds the options that stand alone and the second those that take
// a value. An option added to a constructor below belongs in the matching list here too.
const OptionNames kSniffOptions{{"--json", "--help", "-h", "--version"}, {"--top"}};

// The words --endian admits. Finish takes a given word that is not big's for little, which holds
// only while this list has just these two.
const std::vector<std::string> kOrders{OrderName(ByteOrder::kBig), OrderName(ByteOrder::kLittle)};

// std::to_chars without a precision gives the shortest text that reads back to the same double, so
// 0.5 stays "0.5" where std::to_string gives "0.500000". It writes no terminating null, hence the
// string is built from two pointers. The longest such text has 24 characters, so 32 are enough.
std::string ScoreText(double score) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, score).ptr);
}

// Joins the class names from the table itself, so that the help follows a change of the table.
std::string ClassWords() {
  std::string words;
  // The comma goes before each name but the first, told by `words` being still empty.
  for (const char* name : kElementClassNames)
    words += std::string(words.empty() ? "" : ", ") + name;
  return words;
}

// The usages leave out --format, because GnuHelp::make_help puts the required options in front of
// each of them. The text is wrapped again when shown, so line breaks here mean nothing, but each
// piece of a literal needs its own space at the joint or two words run together.
HelpPage DumpPage() {
  return {.usages = {"[OPTION]... [FILE]", "--reverse [OPTION]... [FILE]"},
          .summary = "Write each element of a file of binary numbers as a line of text, or back.",
          .paragraphs =
              {"Each line holds the element's index, its byte offset, its pattern in hexadecimal "
               "words in register order (the most significant first), its value as decimal text "
               "that reads back to the same pattern, and its class: " +
                   ClassWords() +
                   "; a NaN's payload follows. The columns are aligned; with --json each line is "
                   "one JSON object. FILE is - or none for standard input; the lines go to "
                   "standard output.",
               "With --reverse, each line of FILE is one element written to standard output in "
               "binary: a line of dump (its pattern is taken), the pattern's hexadecimal digits "
               "alone (in words or together, 0x before them allowed), or a decimal number rounded "
               "to FORMAT; blank lines are passed over. A decimal integer with as many digits "
               "as a pattern is written with a point: 1000. for a two-byte format.",
               "A decimal number is read exactly and rounded once to FORMAT, to nearest with ties "
               "to even or with --rounding truncate toward zero, by FORMAT's rules for overflow, "
               "underflow and the values it lacks."},
          .topics = {FormatsTopic(
              "Formats, with the size of an element and the byte order taken by default:")},
          .exitStatuses = {{"0", "every element was written"},
                           {"1",
                            "FILE cannot be read, standard output cannot be written, FILE does "
                            "not end with a whole element or ends before --offset (the whole "
                            "elements before are written), or with --reverse a line is no element "
                            "(the message names it; the elements before it are written)"},
                           {"2", "a usage error"}},
          .examples = {"kelvarin-cli dump --format hfp-short --count 4 trace.ibm",
                       "kelvarin-cli dump --reverse --format binary32 values.txt > a.f32"}};
}

// The limits and weights in the text come from the named constants, so the help follows when one
// is changed; the words around them do not. The shift by 20 turns bytes into MiB and rounds down,
// so a limit of 1.5 MiB would be shown as 1.
HelpPage SniffPage() {
  return {
      .usages = {"[OPTION]... FILE"},
      .summary = "Tell which format and byte order a file of binary numbers most likely holds.",
      .paragraphs =
          {"Every format in either byte order, and every start within an element, is a "
           "hypothesis; a header is told where the elements before the data are far less "
           "plausible than those after it. The first " +
               std::to_string(kSniffBytes >> 20) + " MiB of FILE are read, up to " +
               std::to_string(kSniffElements) +
               " elements of each hypothesis. A SEG-Y file is recognised by its headers and its "
               "sample format code is told. FILE - is standard input.",
           "The score is the evidence, in bits per byte, that the elements are data rather "
           "than random bytes: each element that decodes to a normal number within 2^" +
               std::to_string(kPlausibleSpan) + " of the median magnitude (and within 2^" +
               std::to_string(kPlausibleMagnitude) + " of 1) counts log2(1/q) bits, at most " +
               ScoreText(kMostPerElement) +
               ", where q is the share of random patterns of the format that lie between the "
               "least and the largest of these numbers' magnitudes (any, where the elements of "
               "one place in every two, four or eight keep apart from another place's); each "
               "other number costs " +
               ScoreText(kMissBits) + " bits, each zero " + ScoreText(kZeroCost) +
               ", and each fraction bit out of the shape data gives (always 0 at the bottom, "
               "then as often 1 as 0, then biased by the magnitudes) " +
               ScoreText(kTornCost) + " a byte. Below " + ScoreText(kConvincingScore) +
               " no hypothesis is convincing, and sniff says so, as it does of a file of text "
               "(printable characters, UTF-8 too, in lines of at most " +
               std::to_string(kLongestTextLine) +
               " bytes). Of equal scores the one "
               "starting at the file's first byte is ranked first, then the format's usual "
               "byte order, one whose median magnitude is within 2^" +
               std::to_string(kNearOne) +
               " of 1, one whose numbers are all whole, and the format of the wider range.",
           "Some formats cannot be told apart by their bytes: IEEE data whose values keep to "
           "a narrow range is also well-formed System/360 data of the same size, and the other "
           "way round, and binary16 and bfloat16, or the two FP8 formats, read the same bytes "
           "as numbers of another scale; docs/sniff.md tables what each data set is taken for."},
      .topics = {FormatsTopic(
          "Formats, with the size of an element and the byte order taken by default:")},
      .exitStatuses = {{"0", "the hypotheses were ranked (convincing or not)"},
                       {"1", "FILE cannot be read or standard output cannot be written"},
                       {"2", "a usage error"}},
      .examples = {"kelvarin-cli sniff --top 3 unknown.bin"}};
}

}  // namespace

// An empty result means no problem. The number of files is looked at first, so two files of which
// one has an empty name are reported as too many. An empty list passes, since a missing FILE is
// left to the option's own required().
std::string OneFileProblem(const std::vector<std::string>& files) {
  if (files.size() > 1) return "more files than FILE: " + files[1];
  if (std::find(files.begin(), files.end(), "") != files.end()) return "a file name is empty";
  return {};
}

// The format, order, offset, count and rounding are kept as text because they cannot be judged one
// at a time: the default order depends on the format, and --reverse decides which of the others
// are allowed.
DumpOptions::DumpOptions(CLI::App& command, DumpRequest& request) : m_request(request) {
  // option_text is what the help prints after the "=" in the option list and, as this option is
  // required, in the usage line. Without it the label would end in a bare "=".
  command.add_option("--format", m_format, "the format of the elements (required)")
      ->required()
      ->check(CLI::IsMember(FormatWords()))
      ->option_text(kFormatLabel);
  command.add_option("--endian", m_order, "their byte order (default: that of FORMAT)")
      ->check(CLI::IsMember(kOrders))
      ->option_text("big|little");
  // Bound as text, not as a number, so that Finish can word the error itself and can tell an
  // explicit 0 from an option left out.
  command.add_option("--offset", m_offset, "pass over the first BYTES of FILE (a header)")
      ->option_text("BYTES");
  command.add_option("--count", m_count, "write N elements at most")->option_text("N");
  command.add_flag("--json", request.dump.json, "write one JSON object a line");
  command.add_flag("--reverse", request.reverse,
                   "read lines of text and write the elements they stand for");
  // No default is set here: Finish must see whether the option was given, as it is refused without
  // --reverse.
  command
      .add_option("--rounding", m_rounding,
                  "with --reverse, how decimal text is rounded to FORMAT (default: nearest, ties "
                  "to even)")
      ->check(CLI::IsMember(std::vector<std::string>(kRoundingNames.begin(), kRoundingNames.end())))
      ->option_text("nearest|truncate");
  // Not required: left out, the request keeps its initial "-", standard input.
  command.add_option("FILE", request.file)->type_name(kFileLabel);
  UseGnuHelp(command, DumpPage());
}

const OptionNames& DumpOptions::Names() {
  return kDumpOptions;
}

// Const, yet it fills the request through the reference. The format and order come first because
// both directions need them; the --reverse branch then returns, so what follows it is for dump
// alone. A problem found late leaves the request partly filled, so it must not be run unless the
// result is empty.
std::string DumpOptions::Finish() const {
  DumpRequest& request = m_request;
  const ArrayFormat format = *FormatNamed(m_format);  // the check admits registry names only
  const ByteOrder order = m_order.empty()                         ? UsualOrder(format)
                          : m_order == OrderName(ByteOrder::kBig) ? ByteOrder::kBig
                                                                  : ByteOrder::kLittle;
  // Either word is refused for such a format, even one that would change nothing. Left out,
  // --endian lets UsualOrder decide above.
  if (!m_order.empty() && FormatOf(format).oneOrder) {
    return "--endian: " + m_format + " elements lie in VAX order only";
  }
  // Both specs are filled whichever direction is asked, so neither is left with another format or
  // order than the other.
  request.dump.format = request.back.format = format;
  request.dump.order = request.back.order = order;
  if (request.reverse) {
    // The test is on the text, not the value: --offset 0 with --reverse is refused as well, since
    // "0" is not empty.
    if (!m_offset.empty() || !m_count.empty() || request.dump.json) {
      return "--reverse reads lines: --offset, --count and --json are dump's alone";
    }
    // An empty m_rounding is not truncate's name and so gives nearest, the default that the help
    // states.
    request.back.rounding =
        m_rounding == RoundingName(Rounding::kTruncate) ? Rounding::kTruncate : Rounding::kNearest;
    return {};
  }
  // Reached only without --reverse. Even --rounding nearest, the default, is refused here.
  if (!m_rounding.empty()) return "--rounding is for --reverse, which reads decimal text";
  if (!m_offset.empty()) {
    const std::optional<std::uint64_t> offset = CountOf(m_offset);
    if (!offset) return "--offset: " + m_offset + " is not a number of bytes";
    request.dump.offset = *offset;
  }
  // Without --count, the request keeps the count that DumpSpec starts with.
  if (!m_count.empty()) {
    const std::optional<std::uint64_t> count = CountOf(m_count);
    if (!count) return "--count: " + m_count + " is not a number of elements";
    request.dump.count = *count;
  }
  return {};
}

// Unlike dump's, this FILE is required, so standard input has to be asked for with "-".
SniffOptions::SniffOptions(CLI::App& command, SniffRequest& request) : m_request(request) {
  command.add_option("--top", m_top, "show the K best hypotheses (default: 5)")->option_text("K");
  command.add_flag("--json", request.json, "write one JSON object");
  command.add_option("FILE", request.file)->required()->type_name(kFileLabel);
  UseGnuHelp(command, SniffPage());
}

const OptionNames& SniffOptions::Names() {
  return kSniffOptions;
}

std::string SniffOptions::Finish() const {
  // Left out, --top keeps the request's initial 5.
  if (m_top.empty()) return {};
  const std::optional<std::uint64_t> top = CountOf(m_top);
  // The first test guards the second: *top is read only when CountOf gave a number. Zero is
  // refused because it would show nothing.
  if (!top || *top == 0) return "--top: " + m_top + " is not a number of hypotheses from 1 up";
  // The limit is applied while the number still has 64 bits, so the cast to std::size_t cannot cut
  // it. --top 5000 becomes 1000 without a message.
  m_request.top = static_cast<std::size_t>(std::min<std::uint64_t>(*top, 1000));
  return {};
}

}  // namespace kelvarin::cli
