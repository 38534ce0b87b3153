// Decimal text, read and written with "%lf".
#include "decimal_text.h"

#include <cmath>
#include <cstdio>

#include "string_printf.h"

double ScanDecimal(const std::string& text) {
  // Stays 0 when no number can be read, since sscanf then stores nothing.
  double value = 0;
  std::sscanf(text.c_str(), "%lf", &value);
  return value;
}

std::string FormatDecimal(double value) {
  std::string text = StringPrintf("%lf", value);
  // Checking the first character avoids a second minus sign.
  if (std::isnan(value) && std::signbit(value) && text.front() != '-') text.insert(0, 1, '-');
  return text;
}
