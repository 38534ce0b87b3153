// The worked conversions and the further edges of the conversion command, as one table of named
// rows: options, input text and the five results, for the command's tests and the dialog's.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include <kelvarin/form_state.h>

namespace kelvarin {

// The five result texts, in the dialog's order.
struct FiveResults {
  const char* decimal;
  const char* x86Double;
  const char* x86Single;
  const char* hfpLong;
  const char* hfpShort;
};

struct WorkedConversion {
  const char* name;   // CamelCase: the test parameter's name
  int inputType;      // InputType
  int bits;           // InputBits
  int order;          // WordOrder
  const char* input;  // UTF-8
  FiveResults results;
};

// A row is shown by its name in the messages of failed checks.
inline void PrintTo(const WorkedConversion& row, std::ostream* out) {
  *out << row.name;
}

// The worked conversions, which the dialog test enters one after another, then the further
// edges: blanks, letters, signs, NaN and infinity spellings, subnormals, overflow, non-ASCII text.
extern const std::span<const WorkedConversion> kWorkedConversions;
extern const std::span<const WorkedConversion> kFurtherEdges;
extern const std::span<const WorkedConversion> kAllConversions;  // both, worked first

// The row of that name; an unknown name throws, which fails the calling test.
const WorkedConversion& Worked(std::string_view name);

}  // namespace kelvarin
