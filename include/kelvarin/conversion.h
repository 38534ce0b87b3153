// The conversion command: input text and options in, five result texts out.
#pragma once

#include <kelvarin/decimal_text.h>
#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include <kelvarin/word_text.h>

namespace kelvarin {

// What one reading of the input text took from it and produced, besides the loaded value.
struct InputReading {
  bool empty = false;  // an empty text: nothing was read, and the working value is as it was
  DecimalRead number;  // decimal text: the number and its characters
  GroupsRead groups;   // hexadecimal text: the groups and their characters, in text order
  Words words{};       // the pattern that the groups filled (all 0 for decimal text)
  double decimal = 0;  // the value that the decimal result is written from
};

// 4 or 2: the words of a hexadecimal input text, by the bit-length option.
int InputWordCount(const FormState& form);
// The word order in which the input text is read: System/360 text is always in register order.
int InputWordOrder(const FormState& form);

// Reads the input text by input type, bit length and word order and loads the working value.
InputReading ReadInput(const FormState& form, CExtReal& value);

// ReadInput's loading alone, for callers that want no record of the reading: false for an empty
// text (the working value as it was), otherwise `decimal` is the value the decimal result is
// written from. (An optional returned here cost a store and a wider load of its flag a call.)
bool LoadInput(const FormState& form, CExtReal& value, double& decimal);

// Writes the five results from a loaded working value and the decimal value.
void WriteResults(FormState& form, const CExtReal& value, double decimal);

// The whole command: an empty input text changes nothing and gives false; otherwise all five
// results are overwritten from the current input text and options.
bool RunConversion(FormState& form);

}  // namespace kelvarin
