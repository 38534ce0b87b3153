// Decimal text, read and written with "%lf".
#pragma once

#include <string>

// The longest leading decimal number after white space, or 0 when none can be read.
double ScanDecimal(const std::string& text);

// Fixed notation with six decimals. A NaN is written "nan" or "-nan" by its sign on every
// platform, since C libraries differ on whether they show the sign of a NaN.
std::string FormatDecimal(double value);

// The same text, assigned to an existing string (whose storage is reused).
void FormatDecimalInto(std::string& text, double value);
