// The command lines of kelvarin-cli segy info and segy recode.
#include "segy_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "help_format.h"
#include "recode_summary.h"

namespace kelvarin::cli {

namespace {

// Declares the segy subcommands to CLI11 and turns the words given into the two requests. The
// constructor binds some options straight to request fields and others to members of SegyOptions,
// so that object and both requests must stay in place until parsing is over. Finish must run after
// the parse: it translates the members into byte orders, format codes and a rounding. The checks
// attached to the options keep unknown words out, and Finish relies on that.
const OptionNames kInfoOptions{{"--json", "--help", "-h", "--version"}, {"--endian"}};
// The first list holds the flags, the second the options that take a value. Both are kept by hand
// beside the constructor, so an option added or renamed there must be changed here too.
const OptionNames kRecodeOptions{
    {"--saturate", "--summary", "--json", "--no-progress", "--help", "-h", "--version"},
    {"--to", "--from-format", "--endian", "--rounding"}};

// The words of --to and the codes they write.
constexpr const char* kIbm = "ibm";
constexpr const char* kIeee = "ieee";

// An empty word means that the option was not given, and leaves the choice to the headers. Any
// word but the big-endian one counts as little, which is right only because the option's check
// admits no third word.
std::optional<ByteOrder> OrderNamed(const std::string& word) {
  if (word.empty()) return std::nullopt;
  return word == OrderName(ByteOrder::kBig) ? ByteOrder::kBig : ByteOrder::kLittle;
}

// Spelled by OrderName, as in OrderNamed, so the words accepted and the words compared cannot
// drift apart.
const std::vector<std::string> kOrders{OrderName(ByteOrder::kBig), OrderName(ByteOrder::kLittle)};

HelpPage InfoPage() {
  return {.usages = {"[OPTION]... FILE"},
          .summary = "Tell what a SEG-Y file's headers say.",
          .paragraphs = {"The byte order is the one the byte-order constant at bytes 3297-3300 "
                         "gives; without it big-endian, unless the binary header adds up only "
                         "read little-endian. The traces are walked to the end of the file to "
                         "count them and to see that they fit."},
          .topics = {},
          .exitStatuses = {{"0", "the file's layout adds up"},
                           {"1",
                            "it does not (the message names the byte and the field), or "
                            "FILE cannot be read"},
                           {"2", "a usage error"}},
          .examples = {"kelvarin-cli segy info line.sgy"}};
}

// The page restates rules kept elsewhere: the codes 1, 5 and 6 stand in the check of --from-format
// and in Finish, and the statuses in RunSegyRecode. Change them together. The kinds of outcome
// come from SummaryKindsHelp, so they follow the summary by themselves.
HelpPage RecodePage() {
  return {.usages = {"[OPTION]... [IN [OUT]]"},
          .summary = "Convert the samples of a SEG-Y file between IBM and IEEE floats.",
          .paragraphs = {"Samples of format code 1 (IBM float), 5 (IEEE float) or 6 (IEEE "
                         "double) are converted to code 1 (--to ibm) or 5 (--to ieee) in the "
                         "file's byte order, and the new code is written at bytes 3225-3226. "
                         "Every other byte is kept: the textual, extended textual and binary "
                         "headers, every trace header and extended trace header, and the "
                         "trailer stanzas. Rounding, --summary and --json are those of "
                         "kelvarin-cli recode.",
                         "IN is - or none for standard input, OUT - or none for standard "
                         "output. OUT may be IN itself: a file is replaced only once the whole "
                         "run succeeded."},
          .topics = {{"", SummaryKindsHelp()}},
          .exitStatuses = {{"0", "every trace was converted and written"},
                           {"1",
                            "IN cannot be read, OUT cannot be written, or IN's layout does "
                            "not add up (the message names the byte and the field; OUT as "
                            "a file is then left as it was)"},
                           {"2", "a usage error"}},
          .examples = {"kelvarin-cli segy recode --to ieee --summary line.sgy line-ieee.sgy"}};
}

}  // namespace

// CLI11 keeps references to the variables bound here and fills them during the parse, after this
// constructor has returned.
SegyOptions::SegyOptions(CLI::App& segy, SegyInfoRequest& info, SegyRecodeRequest& recode)
    : m_info(info), m_recode(recode) {
  // Exactly one subcommand must be given; segy alone is a usage error.
  segy.require_subcommand(1);
  UseGnuHelp(segy, {.usages = {},
                    .summary = "SEG-Y files: their layout, and their samples between IBM and "
                               "IEEE floats.",
                    .paragraphs = {"Each command's options: kelvarin-cli segy info --help, "
                                   "kelvarin-cli segy recode --help."},
                    .topics = {},
                    .exitStatuses = {},
                    .examples = {}});

  CLI::App* infoCommand = segy.add_subcommand("info");
  infoCommand->group("Subcommands");
  infoCommand->add_flag("--json", info.json, "write one JSON object");
  // Kept as a word in a member of its own, since the request wants an optional byte order; Finish
  // converts it.
  infoCommand->add_option("--endian", m_infoOrder, "read the headers in this byte order")
      ->check(CLI::IsMember(kOrders))
      ->option_text("big|little");
  infoCommand->add_option("FILE", info.file)->required()->type_name(kFileLabel);
  UseGnuHelp(*infoCommand, InfoPage());

  CLI::App* recodeCommand = segy.add_subcommand("recode");
  recodeCommand->group("Subcommands");
  recodeCommand->add_option("--to", m_to, "the samples' new format (required)")
      ->required()
      ->check(CLI::IsMember(std::vector<std::string>{kIbm, kIeee}))
      ->option_text("ibm|ieee");
  // The check admits only 1, 5 and 6, so 0 is free to mean that the option was not given, as
  // Finish takes it.
  recodeCommand
      ->add_option("--from-format", m_fromFormat,
                   "read the samples as this format code instead of the binary header's")
      ->check(CLI::IsMember(std::vector<int>{1, 5, 6}))
      ->option_text("1|5|6");
  recodeCommand
      ->add_option("--endian", m_order,
                   "the file's byte order, instead of the one its headers "
                   "give")
      ->check(CLI::IsMember(kOrders))
      ->option_text("big|little");
  // The accepted words come from kRoundingNames, but Finish tells only nearest apart: a new name
  // in that table would be accepted here and run as truncate.
  recodeCommand
      ->add_option("--rounding", m_rounding,
                   "how a result with fewer digits is made (default: "
                   "truncate)")
      ->check(CLI::IsMember(std::vector<std::string>(kRoundingNames.begin(), kRoundingNames.end())))
      ->option_text("truncate|nearest");
  recodeCommand->add_flag("--saturate", recode.recode.saturate,
                          "write overflows and infinities as the largest magnitude of their sign");
  recodeCommand->add_flag("--summary", recode.summary,
                          "after the run, tell on standard error what the conversion did");
  recodeCommand->add_flag("--json", recode.json,
                          "write the summary as one JSON object (implies --summary)");
  recodeCommand->add_flag("--no-progress", m_noProgress, "never show a progress line");
  // Neither operand is required, and they are filled in order: a single name is IN, and OUT can be
  // given only after it.
  recodeCommand->add_option("IN", recode.in)->type_name(kFileLabel);
  recodeCommand->add_option("OUT", recode.out)->type_name(kFileLabel);
  UseGnuHelp(*recodeCommand, RecodePage());
}

const OptionNames& SegyOptions::InfoNames() {
  return kInfoOptions;
}
const OptionNames& SegyOptions::RecodeNames() {
  return kRecodeOptions;
}

// Returns an empty string when the names are fine. The surplus name told is the first one too
// many: with `most` 2 and three files it is files[2], the third. The count is tested first, so a
// surplus is told even when a name is also empty.
std::string SegyOptions::FilesProblem(const std::vector<std::string>& files, std::size_t most) {
  if (files.size() > most)
    return "more files than " + std::string(most == 1 ? "FILE" : "IN and OUT") + ": " + files[most];
  if (std::find(files.begin(), files.end(), "") != files.end()) return "a file name is empty";
  return {};
}

// Const, yet it writes: the requests are held by reference. Both are filled whichever subcommand
// was given, so the words of the other one must be harmless when empty.
void SegyOptions::Finish() const {
  m_info.order = OrderNamed(m_infoOrder);
  segy::RecodeRequest& recode = m_recode.recode;
  recode.read.order = OrderNamed(m_order);
  // Left unset without the option, so that the binary header's own code decides.
  if (m_fromFormat != 0) recode.read.formatCode = m_fromFormat;
  // Anything but ibm becomes code 5; --to is required and checked, so for a recode run that can
  // only be ieee.
  recode.toCode = m_to == kIbm ? 1 : 5;
  recode.rounding =
      m_rounding == RoundingName(Rounding::kNearest) ? Rounding::kNearest : Rounding::kTruncate;
  // Asking for JSON turns the summary on, as RunSegyRecode looks at `json` only once `summary` is
  // set.
  m_recode.summary = m_recode.summary || m_recode.json;
  m_recode.progress = !m_noProgress;
}

}  // namespace kelvarin::cli
