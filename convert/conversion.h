// The conversion command: input text and options in, five result texts out.
#pragma once

#include "ext_real.h"
#include "form_state.h"
#include "word_text.h"

// What one reading of the input text produced, besides the loaded working value.
struct InputReading {
  Words words{};       // the pattern that a hexadecimal scan filled (all 0 for decimal text)
  double decimal = 0;  // the value that the decimal result is written from
};

// Reads the input text by input type, bit length and word order and loads the working value.
InputReading ReadInput(const FormState& form, CExtReal& value);

// Writes the five results from a loaded working value and the decimal value.
void WriteResults(FormState& form, const CExtReal& value, double decimal);

// The whole command: an empty input text changes nothing; otherwise all five results are
// overwritten from the current input text and options.
void RunConversion(FormState& form);
