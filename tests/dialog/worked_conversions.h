// The worked conversions, as a person enters them in the dialog: options, text, five results.
#pragma once

#include <span>

namespace dialog_test {

struct WorkedConversion {
  int inputType;  // index in the input-type group: 0 decimal, 1 intel, 2 non-intel
  int bits;       // 0: 64 bits, 1: 32 bits
  int order;      // 0: register order, 1: memory order
  const wchar_t* input;
  const wchar_t* decimal;
  const wchar_t* x86Double;
  const wchar_t* x86Single;
  const wchar_t* hfpLong;
  const wchar_t* hfpShort;
};

extern const std::span<const WorkedConversion> kWorkedConversions;
// Further edges that the dialog shows like the command does: subnormals, zero, overflow.
extern const std::span<const WorkedConversion> kFurtherConversions;

}  // namespace dialog_test
