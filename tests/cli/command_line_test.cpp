// The command line's parse of a TEXT alone, which skips CLI11, against the same TEXT after an
// option that only restates a default, which CLI11 parses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"

namespace kelvarin::cli {

namespace {

CliParse Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "kelvarin-cli");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Every field the conversion reads, as one line.
std::string Fields(const CliParse& parse) {
  const CliRequest& r = parse.request;
  std::ostringstream out;
  out << static_cast<int>(parse.action) << ' ' << static_cast<int>(parse.command) << " ["
      << parse.text << "] [" << r.form.m_strInput << "] " << r.form.m_nInputType << ' '
      << r.form.m_nInputBits << ' ' << r.form.m_nWordOrder << ' ' << r.json << r.strict << r.explain
      << r.shortest << r.fromStdin << r.bytes << ' ' << r.patternFormat.has_value() << ' '
      << r.shown.size();
  return out.str();
}

TEST(CommandLine, TextAloneAsWithItsDefaultsGiven) {
  const std::vector<std::string> texts = {
      "0.1",   "-2.5", "-inf",  "-.5",   "",  " ",    "-",      "nan(123)", "4009 21FB",
      "\"1\"", "'1'",  "0x1p3", "1e400", "x", "TEXT", "--json", "-h",       "--"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const CliParse alone = Parse({text});
    const CliParse restated = Parse({"--bits", "64", text});
    EXPECT_EQ(Fields(alone), Fields(restated));
    EXPECT_EQ(Fields(Parse({"--", text})), Fields(Parse({"--input", "decimal", "--", text})));
  }
  // A command's name first is that command, after "--" a TEXT.
  for (const char* name : {"recode", "segy", "dump", "sniff"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Parse({name}).command, Command::kConvert);
    EXPECT_EQ(Fields(Parse({"--", name})), Fields(Parse({"--bits", "64", name})));
  }
}

}  // namespace

}  // namespace kelvarin::cli
