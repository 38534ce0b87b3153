// Reports of a pattern of any format of the registry, and of writing a number into one: the
// fields from the row's widths, the class and exact value from the engine's decode, the loss from
// the encode's outcome.
#pragma once

#include <cstdint>
#include <string>

#include <kelvarin/formats.h>
#include "exact_value.h"
#include "explanation.h"

namespace kelvarin {

// Fields, class and exact value; the pattern in register order.
PatternReport ReportOfPattern(const Format& format, recode::RegisterImage image);

// What a conversion's input stands for: a decimal text's number (exactly), or a pattern's value.
struct ExactSource {
  bool decimal = false;
  std::string number;        // decimal: the characters that the reading took; none: zero
  recode::ExactValue value;  // a pattern's value, or the decimal's when the text is too long
};

// The input written to a format, once, to nearest with ties to even.
struct WriteOutcome {
  recode::RegisterImage image = 0;
  std::uint32_t flags = 0;  // Outcome bits
};
WriteOutcome WriteSource(const Format& format, const ExactSource& source);

// The steps that the outcome bits name, in the order they happen, and the difference result -
// source where both are numbers and something was lost. Read notes (an unnormalized fraction, a
// dirty zero...) are the read's, not the write's: `withReadNotes` adds them first.
LossReport LossOfWrite(const Format& format, const WriteOutcome& written, const ExactSource& source,
                       bool withReadNotes);

// A result line of a format shown beside the dialog's: its fields, the shortest text that reads
// back (formats with NaNs, the IEEE 754 kind) and the loss against the input.
ResultReport ReportOfShown(const Format& format, const WriteOutcome& written,
                           const ExactSource& source);

}  // namespace kelvarin
