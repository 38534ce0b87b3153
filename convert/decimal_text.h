// Decimal text, read and written with "%lf".
#pragma once

#include <string>

#include "word_text.h"

// The number that sscanf's "%lf" reads at the start of a text, and the characters it took.
struct DecimalRead {
  bool read = false;  // false when no number could be read
  double value = 0;
  TextSpan span;  // the number's characters, white space before it left out
};

DecimalRead ReadDecimal(const std::string& text);

// The longest leading decimal number after white space, or 0 when none can be read.
double ScanDecimal(const std::string& text);

// Fixed notation with six decimals. A NaN is written "nan" or "-nan" by its sign on every
// platform, since C libraries differ on whether they show the sign of a NaN.
std::string FormatDecimal(double value);

// The same text, assigned to an existing string (whose storage is reused).
void FormatDecimalInto(std::string& text, double value);
