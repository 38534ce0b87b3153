// The command line of kelvarin-cli recode: the two formats and their byte orders, the rounding,
// the report switches and the two files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "argument_sort.h"
#include "help_format.h"

namespace CLI {
class App;
}

namespace kelvarin::cli {

// The placeholder of --from and --to, which stands for the registry's format names.
constexpr const char* kFormatLabel = "FORMAT";
// The registry's names, which the options of kFormatLabel take.
std::vector<std::string> FormatWords();

struct RecodeRequest {
  RecodeSpec spec;
  bool summary = false;                // what the conversion did, on standard error after the run
  bool json = false;                   // the summary as one JSON object
  bool progress = true;                // a progress line, where one can be shown
  std::string in = "-";                // "-": standard input
  std::string out = "-";               // "-": standard output
  std::uint64_t skip = 0;              // bytes copied unchanged before anything is converted
  std::optional<std::uint64_t> count;  // elements converted, the rest copied unchanged
  // Each record: recordHead bytes copied unchanged, then recordElements elements converted.
  std::optional<std::uint64_t> recordHead;
  std::uint64_t recordElements = 0;
};

// recode's options and files on its CLI11 subcommand, and the request they make.
class RecodeOptions {
 public:
  // Adds the options, the files, the help and its footer to `command`.
  RecodeOptions(CLI::App& command, RecodeRequest& request);
  RecodeOptions(const RecodeOptions&) = delete;
  RecodeOptions& operator=(const RecodeOptions&) = delete;

  static const OptionNames& Names();
  // A problem of the files that CLI11 does not see, in one line; empty if none.
  static std::string FilesProblem(const std::vector<std::string>& files);
  // After a parse: the formats, byte orders, rounding and layout that the words given name; a
  // problem of the layout's values in one line, empty if none.
  [[nodiscard]] std::string Finish() const;

 private:
  std::string LayoutFinish() const;

  RecodeRequest& m_request;
  std::string m_from;
  std::string m_to;
  std::string m_fromOrder;
  std::string m_toOrder;
  std::string m_rounding = RoundingName(Rounding::kTruncate);
  bool m_noProgress = false;
  std::string m_skip;
  std::string m_count;
  std::string m_record;
};

}  // namespace kelvarin::cli
