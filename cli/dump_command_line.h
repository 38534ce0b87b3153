// The command lines of kelvarin-cli dump (and dump --reverse) and kelvarin-cli sniff: their
// options and file, and the requests they make.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "argument_sort.h"
#include "dump.h"

namespace CLI {
class App;
}

namespace kelvarin::cli {

struct DumpRequest {
  bool reverse = false;
  DumpSpec dump;
  ReverseSpec back;        // with --reverse
  std::string file = "-";  // "-": standard input
};

struct SniffRequest {
  bool json = false;
  std::size_t top = 5;  // hypotheses shown
  std::string file;     // "-": standard input
};

class DumpOptions {
 public:
  DumpOptions(CLI::App& command, DumpRequest& request);
  DumpOptions(const DumpOptions&) = delete;
  DumpOptions& operator=(const DumpOptions&) = delete;

  static const OptionNames& Names();
  // After a parse: the values the words name; a problem in one line, empty if none.
  [[nodiscard]] std::string Finish() const;

 private:
  DumpRequest& m_request;
  std::string m_format;
  std::string m_order;
  std::string m_offset;
  std::string m_count;
  std::string m_rounding;
};

class SniffOptions {
 public:
  SniffOptions(CLI::App& command, SniffRequest& request);
  SniffOptions(const SniffOptions&) = delete;
  SniffOptions& operator=(const SniffOptions&) = delete;

  static const OptionNames& Names();
  [[nodiscard]] std::string Finish() const;

 private:
  SniffRequest& m_request;
  std::string m_top;
};

// The problem of the files that CLI11 does not see: more than one, or an empty name.
std::string OneFileProblem(const std::vector<std::string>& files);

}  // namespace kelvarin::cli
