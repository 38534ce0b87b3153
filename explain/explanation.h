// The explanation of one conversion, as plain text and numbers: what was read, the working
// value, and for each of the four patterns its fields, class, exact value and what it lost.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <kelvarin/outcomes.h>

namespace kelvarin {

// One bit pattern: its format, fields, class and exact value.
struct PatternReport {
  std::string format;   // "binary64", "System/360 short"
  std::string pattern;  // in register order: "3FB9 9999 9999 999A"
  bool ieee = true;     // IEEE: an exponent field; System/360: a characteristic
  unsigned sign = 0;
  unsigned exponentField = 0;  // biased exponent, or characteristic
  std::string exponentFieldHex;
  int exponentBase = 2;                   // 2 or 16
  std::optional<long long> exponent;      // unbiased; none for IEEE zero, infinity and NaN
  std::string fractionHex;                // without the hidden bit
  std::string kind;                       // "normal", "quiet NaN", "unnormalized"
  std::optional<std::string> payloadHex;  // a NaN's fraction without the quiet bit
  std::optional<std::string> exact;       // every digit, "-0" for a negative zero; none for
                                          // infinities and NaNs
};

// The pattern of the same format nearest to the source, where the result is not.
struct NearestReport {
  std::string pattern;
  std::string exact;
  std::string difference;
};

struct LossReport {
  std::vector<Loss> steps;                // in the order they happened; kExact alone if none
  std::optional<std::string> difference;  // result - source, where both are numbers: "+5e-18"
  std::optional<NearestReport> nearest;
};

// One hexadecimal group of the input text.
struct GroupReport {
  std::size_t column = 0;  // 1-based column of its first character
  std::string text;        // its characters
  int word = 0;            // the word that it fills: 3 is the most significant of 64 bits
  std::string value;       // "3FF0"
};

struct ReadReport {
  int inputType = 0;  // kInputDecimal, kInputIntel or kInputNonIntel
  // A pattern read by its format's width ("binary16"), not as the dialog reads its input.
  std::string formatName;
  bool bytes = false;  // the groups are bytes in memory, their numbers the bytes' in the pattern
  std::string text;
  // Decimal text: the characters of the number read, none when there is none, and its column.
  std::optional<std::string> number;
  std::size_t numberColumn = 0;
  // Hexadecimal text: the bit length, the word order it was read in (System/360 text always in
  // register order), the groups in text order and the words no group filled.
  int bits = 64;
  int order = 0;
  std::vector<GroupReport> groups;
  std::vector<int> missingWords;
  // What the reading left, from its first character that is not white space; column 0 if none.
  std::string ignored;
  std::size_t ignoredColumn = 0;
  PatternReport pattern;  // binary64 for decimal text, else the pattern read
  LossReport loss;        // decimal: binary64 - text; pattern: working value - pattern
  std::string note;
};

struct WorkingReport {
  unsigned sign = 0;
  unsigned exponentField = 0;
  std::string exponentFieldHex;
  std::optional<long long> exponent;  // of 2, for a normal value
  std::string fractionHex;
  std::string kind;
  std::optional<std::string> exact;  // none for infinities and NaNs
};

struct ResultReport {
  const char* label = "";  // "intel 64"
  const char* key = "";    // "x86_double"
  PatternReport fields;
  std::optional<std::string> shortest;  // IEEE finite values: the shortest decimal that reads back
  LossReport loss;                      // against the working value
  std::string note;
  const char* against = "result - working value";  // what the difference is
};

struct Explanation {
  int wordOrder = 0;   // of the intel patterns elsewhere in the output
  bool bytes = false;  // the patterns elsewhere in the output are written as bytes
  ReadReport read;
  WorkingReport working;
  std::array<ResultReport, 4> results;  // binary64, binary32, long, short
  std::vector<ResultReport> shown;      // the formats shown after the five, from the input
};

}  // namespace kelvarin
