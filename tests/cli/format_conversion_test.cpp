// The conversion command with the formats beyond the dialog's: --input FORMAT, --show and
// --order bytes, run as the command line parses them, against the reference model's values.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <kelvarin/formats.h>
#include "command_line.h"
#include "exact_decimal.h"
#include "input_conversion.h"
#include "pattern_text.h"
#include "patterns/item_random.h"
#include "reference_formats.h"

namespace kelvarin::cli {

namespace {

using recode::RegisterImage;
using reference::Number;

// Pairs a library format with the model's definition by name. A name the model lacks is recorded
// as a nonfatal failure, and the first definition stands in so that the returned reference is
// still valid and the test can go on.
const reference::Definition& DefinitionOf(const Format& format) {
  const reference::Definition* d = reference::DefinitionNamed(format.name);
  EXPECT_NE(d, nullptr) << format.name;
  return d != nullptr ? *d : reference::kDefinitions[0];
}

// Joins the names in table order with commas and no spaces, the list form that --show takes, so
// that one run prints every format.
std::string AllNames() {
  std::string names;
  for (const Format& format : kFormats)
    names += std::string(names.empty() ? "" : ",") + format.name;
  return names;
}

// The labelled lines of one run: label -> text; "rejected" -> the reason when --strict refused.
std::map<std::string, std::string> Convert(std::vector<std::string> args) {
  // The parser gets its arguments as main would, so the program's name has to fill argv[0].
  args.insert(args.begin(), "kelvarin-cli");
  // These pointers refer to the strings in args, so args must not change between this loop and the
  // parse.
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const CliParse parse = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  std::map<std::string, std::string> lines;
  // A refused command line leaves only the "error" entry. A caller's at() for any other label then
  // throws, which GoogleTest reports as a failure of that test.
  if (parse.action != CliParse::Action::kRun) {
    lines["error"] = parse.text;
    return lines;
  }
  FormState form = parse.request.form;
  std::string out;
  const ConvertedInput converted = ConvertInput(parse.request, form, ResultStyle::kLabelled, out);
  // The entry has the form "column: reason", for instance "3: unexpected text after the last
  // group".
  if (converted.outcome == InputOutcome::kRejected) {
    lines["rejected"] = std::to_string(converted.check.column) + ": " + converted.check.reason;
  }
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // A label ends at the first two spaces in a row, so "intel 64" with its single space stays
    // whole. Each line must have such a gap with text after it: without one, gap is npos and the
    // second substr throws.
    const std::size_t gap = line.find("  ");
    lines[line.substr(0, gap)] = line.substr(line.find_first_not_of(' ', gap));
  }
  return lines;
}

// Patterns of a format: random bits and the zeros, ones and largest magnitudes.
std::vector<RegisterImage> SomePatterns(const reference::Definition& d, int count) {
  // The x87 width is set to 80 bits here instead of being worked out from the bytes the definition
  // occupies.
  const int bits = d.family == reference::Family::kX87 ? 80 : 8 * d.bytes;
  // Shifting a 128-bit integer by all its 128 bits is undefined, so the full width takes all ones
  // directly. A 16-bit format gets (1 << 16) - 1 = 0xFFFF.
  const RegisterImage mask = bits == 128 ? ~RegisterImage{0} : (RegisterImage{1} << bits) - 1;
  const RegisterImage sign = RegisterImage{1} << (bits - 1);
  // These five come before the random ones, so a count of 6 gives 11 patterns for each format.
  std::vector<RegisterImage> patterns = {0, sign, 1, reference::LargestPattern(d),
                                         sign | reference::LargestPattern(d)};
  // The arguments are a constant and the format's size, nothing that varies from run to run, so a
  // failing pattern can be met again.
  ItemRandom rng(0xF0F0, static_cast<std::uint64_t>(d.bytes), static_cast<std::uint64_t>(bits));
  for (int i = 0; i < count; ++i)
    patterns.push_back((RegisterImage{rng.Next()} << 64 | rng.Next()) & mask);
  return patterns;
}

// Gives both the input text handed to the command and the text expected from it, so the tests
// compare whole strings, spacing included.
std::string Register(const Format& format, RegisterImage image) {
  return PatternText(format, PatternOrder::kRegister, image);
}

// Bytes as the model lays them out in memory, two digits each.
std::string ModelBytes(const Format& format, RegisterImage pattern) {
  // The layout comes from the model and not from the library's own bytes order, which keeps the
  // expected text independent of the code under test.
  const reference::Definition& d = DefinitionOf(format);
  // Sixteen bytes hold the widest pattern, 128 bits.
  std::uint8_t bytes[16];
  reference::PatternToBytes(d, format.usualOrder == ByteOrder::kBig, pattern, bytes);
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < d.bytes; ++i) {
    if (i > 0) text += ' ';
    // The high half of the byte goes first, so 0xC0 is written "C0".
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

TEST(ShowFormats, FromPatternsOfEveryFormat) {
  // Each shown result is the model's rounding to nearest of the value that the input pattern
  // has by the model's reading.
  for (const Format& from : kFormats) {
    for (const RegisterImage pattern : SomePatterns(DefinitionOf(from), 6)) {
      const std::string text = Register(from, pattern);
      // One run shows the value in all formats at once, and the loop below only looks up its
      // lines.
      const auto lines = Convert({"--input", from.name, "--show", AllNames(), text});
      const Number value = reference::ReadPattern(DefinitionOf(from), pattern).value;
      for (const Format& to : kFormats) {
        const auto expected =
            reference::WritePattern(DefinitionOf(to), value, reference::Mode::kNearest, false);
        // Checked before at(), so that a missing label stops the test with the input named instead
        // of an exception.
        ASSERT_TRUE(lines.count(to.name)) << from.name << " " << text;
        EXPECT_EQ(lines.at(to.name), Register(to, expected.pattern))
            << from.name << " " << text << " to " << to.name;
      }
    }
  }
}

TEST(ShowFormats, FromDecimalsReadExactly) {
  // Values of patterns written as decimal text, every digit, and a few numbers of no format.
  const Format& binary128 = FormatOf(ArrayFormat::kBinary128);
  for (const Format& from : kFormats) {
    for (const RegisterImage pattern : SomePatterns(DefinitionOf(from), 3)) {
      const Number value = reference::ReadPattern(DefinitionOf(from), pattern).value;
      // Only a finite value has a significand and exponent to write out as digits.
      if (value.kind != Number::Kind::kFinite) continue;
      // The significand through its hexadecimal digits, which every build's cpp_int reads alike.
      std::string hex = Register(binary128, value.significand);
      // The text comes in groups of four digits, and the integer's constructor needs them unbroken
      // after "0x".
      std::erase(hex, ' ');
      const ExactNumber::Integer significand("0x" + hex);
      const std::string text =
          ExactNumber::Dyadic(value.negative, significand, value.exponent).Scientific();
      // Without --input the text is read as a decimal number.
      const auto lines = Convert({"--show", AllNames(), text});
      for (const Format& to : kFormats) {
        const auto expected =
            reference::WritePattern(DefinitionOf(to), value, reference::Mode::kNearest, false);
        EXPECT_EQ(lines.at(to.name), Register(to, expected.pattern)) << text << " to " << to.name;
      }
    }
  }
  // binary128's own 0.1, not binary64's widened (3FFB 9999 9999 999A 0000 ...).
  EXPECT_EQ(Convert({"--show", "binary128", "0.1"}).at("binary128"),
            "3FFB 9999 9999 9999 9999 9999 9999 999A");
  // Without --strict the number counts as far as it reads, here 2. In binary128 that is exponent
  // field 0x4000, or 16384 - 16383 = 1, over a zero fraction.
  EXPECT_EQ(Convert({"--show", "binary128", "2xyz"}).at("binary128"),
            Register(binary128, RegisterImage{0x4000000000000000} << 64));
}

TEST(InputFormat, FiveFormsAsItsNearestBinary64) {
  const Format& binary64 = FormatOf(ArrayFormat::kBinary64);
  for (const Format& from : kFormats) {
    // The dialog's own formats are compared with their dialog options in DialogFormatsByName.
    if (from.dialog) continue;
    for (const RegisterImage pattern : SomePatterns(DefinitionOf(from), 6)) {
      const Number value = reference::ReadPattern(DefinitionOf(from), pattern).value;
      const auto nearest =
          reference::WritePattern(DefinitionOf(binary64), value, reference::Mode::kNearest, false);
      // Whole maps are compared, so the labels must agree as well as the five texts.
      auto got = Convert({"--input", from.name, Register(from, pattern)});
      auto expected = Convert({"--input", "intel", Register(binary64, nearest.pattern)});
      EXPECT_EQ(got, expected) << from.name << " " << Register(from, pattern);
    }
  }
}

TEST(InputFormat, DialogFormatsByName) {
  struct Row {
    std::vector<std::string> named;
    std::vector<std::string> dialog;
  };
  // Each row gives one input twice, by format name and by the dialog's options. The hfp-long row
  // names memory order on one side only, so it also shows that the option changes nothing there.
  const Row kRows[] = {
      {{"--input", "binary64", "4009 21FB 5444 2D18"}, {"--input", "intel", "4009 21FB 5444 2D18"}},
      {{"--input", "binary32", "--order", "memory", "0000 3F80"},
       {"--input", "intel", "--bits", "32", "--order", "memory", "0000 3F80"}},
      {{"--input", "hfp-short", "C276 A000"},
       {"--input", "non-intel", "--bits", "32", "C276 A000"}},
      {{"--input", "hfp-long", "--order", "memory", "41"}, {"--input", "non-intel", "41"}},
  };
  for (const Row& row : kRows) EXPECT_EQ(Convert(row.named), Convert(row.dialog)) << row.named[1];
}

TEST(InputFormat, MemoryOrderOfLittleEndianFormatsOnly) {
  // As the dialog's System/360 input, a big-endian format is read in register order always.
  struct Row {
    std::vector<std::string> memory;
    std::vector<std::string> same;
  };
  // The x87 rows hold 1.0 with its five words in opposite orders, while the hfp-extended rows hold
  // the same words in the same order.
  const Row kRows[] = {
      {{"--input", "x87-extended", "--order", "memory", "0000 0000 0000 8000 3FFF"},
       {"--input", "x87-extended", "3FFF 8000 0000 0000 0000"}},
      {{"--input", "hfp-extended", "--order", "memory", "4110 0000 0000 0000 3300"},
       {"--input", "hfp-extended", "4110 0000 0000 0000 3300"}},
  };
  for (const Row& row : kRows) {
    const auto lines = Convert(row.memory);
    // The value itself is checked too, since two readings that were wrong alike would still equal
    // each other.
    EXPECT_EQ(lines.at("decimal"), "1.000000") << row.memory[1];
    EXPECT_EQ(lines.at("decimal"), Convert(row.same).at("decimal")) << row.memory[1];
  }
}

TEST(BytesOrder, SameNumbersAsTheirBytesInMemory) {
  // Every pattern, read and written as the model lays out its bytes, is the number that its
  // register-order text is.
  const std::string names = AllNames();
  for (const Format& from : kFormats) {
    for (const RegisterImage pattern : SomePatterns(DefinitionOf(from), 3)) {
      const std::string text = ModelBytes(from, pattern);
      // The order applies to the input and to the shown results alike, so both sides are in bytes
      // here.
      const auto inBytes =
          Convert({"--input", from.name, "--order", "bytes", "--show", names, text});
      const auto inWords =
          Convert({"--input", from.name, "--show", names, Register(from, pattern)});
      EXPECT_EQ(inBytes.at("decimal"), inWords.at("decimal")) << from.name << " " << text;
      for (const Format& to : kFormats) {
        const PatternOrder order = PatternOrder::kRegister;
        // The shown register text is read back into a pattern and laid out by the model, which
        // gives the bytes to expect without using the command's own bytes output.
        const GroupsRead words = ReadGroups(inWords.at(to.name), PatternGroupCount(to, order),
                                            PatternGroupDigits(to, order));
        EXPECT_EQ(inBytes.at(to.name), ModelBytes(to, PatternOfGroups(to, order, words)))
            << from.name << " " << text << " " << to.name;
      }
    }
  }
  // -2.5 is C004 0000 0000 0000 in register order, and its lowest byte comes first in memory.
  EXPECT_EQ(Convert({"--order", "bytes", "-2.5"}).at("intel 64"), "00 00 00 00 00 00 04 C0");
}

TEST(Strict, PatternsOfTheirWidth) {
  struct Row {
    std::vector<std::string> args;
    const char* rejected;  // "" when accepted
  };
  // Columns count from 1. In the second row thirteen zeros make six whole bytes and a lone digit
  // at column 13. A text that ends too soon is refused one past its end, so 20 characters give
  // column 21 and an empty text gives 1.
  const Row kRows[] = {
      {{"--input", "intel", "--order", "bytes", "00 00 00 00 00 00 04 C0"}, ""},
      {{"--input", "intel", "--order", "bytes", "0000000000000 4C0"},
       "13: expected two digits in each byte written together"},
      {{"--input", "intel", "--order", "bytes", "00 00 00 00 00 00 04"},
       "21: expected hexadecimal group 8 of 8"},
      {{"--input", "intel", "--order", "bytes", "00 00 00 00 00 00 04 C0 1"},
       "25: unexpected text after the last group"},
      {{"--input", "binary16", "3C00"}, ""},
      {{"--input", "binary16", "3C 00"}, "4: unexpected text after the last group"},
      {{"--input", "fp8-e4m3", "7E0"}, "3: unexpected text after the last group"},
      {{"--input", "x87-extended", "3FFF80000000000000000"},
       "21: unexpected text after the last group"},
      {{"--input", "x87-extended", "3FFF 8000 0000 0000"}, "20: expected hexadecimal group 5 of 5"},
      {{"--input", "vax-h", ""}, "1: expected hexadecimal group 1 of 8"},
  };
  for (const Row& row : kRows) {
    std::vector<std::string> args = row.args;
    args.insert(args.begin(), "--strict");
    const auto lines = Convert(args);
    const auto rejected = lines.find("rejected");
    // An accepted text leaves no "rejected" entry, which is turned into "" to match the table.
    EXPECT_EQ(rejected == lines.end() ? "" : rejected->second, row.rejected) << args.back();
  }
}

TEST(ShowFormats, UnknownFormat) {
  // rfind from position 0 finds the text only at the very start, so this checks the message's
  // beginning and leaves its ending free.
  EXPECT_EQ(Convert({"--show", "binary16,binary9", "1"})
                .at("error")
                .rfind("--show: not a format: \"binary9\"", 0),
            0u);
}

}  // namespace

}  // namespace kelvarin::cli
