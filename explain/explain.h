// Explanation of one conversion: what was read, the working value, and for each of the four
// patterns its fields, class, exact value and what it lost against the working value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form_state.h"
#include "pattern_fields.h"
#include "text_reading.h"

// What a conversion step did to a value.
enum class Loss {
  kExact,
  kTruncated,
  kRoundedToNearestEven,
  kOverflowedToInfinity,
  kUnderflowedToZero,
  kUnderflowedToSubnormal,
  kClampedToLargest,
  kFlushedToZero,
  kZeroSignDropped,
  kNanQuieted,
  kNanPayloadTruncated,
  kNanAsLargest,
};

const char* LossName(Loss loss);  // "rounded to nearest even"
const char* LossKey(Loss loss);   // "rounded_to_nearest_even"

// Another pattern of the same format, with its difference from the working value.
struct NearbyPattern {
  PatternFields fields;
  ExactNumber difference;
};

struct LossReport {
  std::vector<Loss> steps;                // in the order they happened; kExact alone if none
  std::optional<ExactNumber> difference;  // result - source, where both are numbers
  // For a truncated or doubly rounded result: the pattern nearest to the source (ties to even).
  std::optional<NearbyPattern> nearest;
};

struct ResultExplanation {
  const char* key;    // the result's JSON key: "x86_double"
  const char* label;  // the result's label: "intel 64"
  PatternFields fields;
  std::string shortest;  // IEEE finite values: the shortest decimal that reads back to it
  LossReport loss;       // against the working value
  std::string note;
};

struct ReadExplanation {
  int inputType = kInputDecimal;
  std::string text;
  // Decimal text: the number, the binary64 that it rounded to, and what that rounding did.
  DecimalReading decimal;
  // Hexadecimal text: the groups and the pattern that they made.
  WordsReading words;
  PatternFields pattern;  // binary64 for decimal text, else the pattern read
  LossReport loss;        // decimal: binary64 - text; pattern: working value - pattern
  std::string note;
};

struct Explanation {
  ReadExplanation read;
  WorkingFields working;
  std::array<ResultExplanation, 4> results;  // binary64, binary32, long, short
};

// The shortest decimal that this program's decimal reading turns back into the same pattern
// (binary32 through binary64 and GetSingle's rounding), in std::to_chars' notation.
std::string ShortestDecimal(double value);
std::string ShortestDecimal(float value);

// Converts the form's input once more, as RunConversion does, and explains every step.
Explanation Explain(const FormState& form);
