// The command lines of kelvarin-cli segy info and segy recode: their options and files, and the
// requests they make.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <kelvarin/segy.h>
#include "argument_sort.h"

namespace CLI {
class App;
}

namespace kelvarin::cli {

struct SegyInfoRequest {
  std::optional<ByteOrder> order;  // instead of the one the file's header gives
  bool json = false;
  std::string file;
};

struct SegyRecodeRequest {
  segy::RecodeRequest recode;
  bool summary = false;
  bool json = false;
  bool progress = true;
  std::string in = "-";
  std::string out = "-";
};

// The two subcommands' options on the CLI11 subcommand segy.
class SegyOptions {
 public:
  SegyOptions(CLI::App& segy, SegyInfoRequest& info, SegyRecodeRequest& recode);
  SegyOptions(const SegyOptions&) = delete;
  SegyOptions& operator=(const SegyOptions&) = delete;

  static const OptionNames& InfoNames();
  static const OptionNames& RecodeNames();
  // A problem of the files that CLI11 does not see, in one line; empty if none.
  static std::string FilesProblem(const std::vector<std::string>& files, std::size_t most);
  // After a parse: the values that the words given name.
  void Finish() const;

 private:
  SegyInfoRequest& m_info;
  SegyRecodeRequest& m_recode;
  std::string m_infoOrder;
  std::string m_order;
  std::string m_to;
  int m_fromFormat = 0;
  std::string m_rounding = RoundingName(Rounding::kTruncate);
  bool m_noProgress = false;
};

}  // namespace kelvarin::cli
