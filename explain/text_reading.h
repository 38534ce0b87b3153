// How the lenient reading took an input text apart: the number or the groups, and what it left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exact_decimal.h"

// Text that the reading left unread: from the first character after the number or the last
// group that is not white space. Column 0 and an empty text when there is none.
struct IgnoredText {
  std::size_t column = 0;  // 1-based
  std::string text;
};

// The decimal text as the "%lf" scan takes it.
struct DecimalReading {
  enum class Kind { kNothing, kFinite, kInfinity, kNan };
  Kind kind = Kind::kNothing;
  bool negative = false;
  std::size_t column = 0;  // 1-based column of the number's first character
  std::string number;      // the characters that the scan took, white space before them left out
  // The text's own value, for a finite number whose size the arithmetic can take: at most
  // kMaxSignificantDigits digits and an exponent of moderate size.
  std::optional<ExactNumber> exact;
  IgnoredText ignored;
};

// More significant digits than any binary64 needs (767) and few enough to hold exactly.
constexpr std::size_t kMaxSignificantDigits = 20000;

DecimalReading ReadDecimalText(const std::string& text);

// One group of a hexadecimal text, as "%04hX" scanned it.
struct GroupRead {
  std::size_t column = 0;  // 1-based column of the group's first character
  std::string text;        // its characters, white space before them left out
  int word = 0;            // the word that it fills: 3 is the most significant of 64 bits
  std::uint16_t value = 0;
};

struct WordsReading {
  std::vector<GroupRead> groups;  // in the order of the text
  std::vector<int> missing;       // words that no group filled and that stay 0, in text order
  IgnoredText ignored;
};

// The same reading as the conversion's, one group at a time, so that each group is known.
WordsReading ReadWordsText(const std::string& text, int wordCount, int wordOrder);
