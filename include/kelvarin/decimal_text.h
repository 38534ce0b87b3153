// Decimal text, read as sscanf's "%lf" reads it and written as printf's "%lf" writes it, by the
// program's own code on every build.
#pragma once

#include <string>

#include <kelvarin/word_text.h>

namespace kelvarin {

// The number that sscanf's "%lf" reads at the start of a text (glibc's rules: the same characters,
// and the correctly rounded value), and the characters it took.
struct DecimalRead {
  bool read = false;  // false when no number could be read
  double value = 0;
  TextSpan span;  // the number's characters, white space before it left out
};

DecimalRead ReadDecimal(const std::string& text);

// The longest leading decimal number after white space, or 0 when none can be read.
double ScanDecimal(const std::string& text);

// Fixed notation with six decimals, the digits of the exact binary value rounded to nearest with
// ties to even; "inf" and "-inf", and a NaN "nan" or "-nan" by its sign.
std::string FormatDecimal(double value);

// The same text, assigned to an existing string (whose storage is reused).
void FormatDecimalInto(std::string& text, double value);

// The same text, written at out without a terminator; returns the end of the text. The longest
// is that of the largest binary64: a sign, 309 integer digits, the point and six decimals; out
// has room for that many, and the bytes after the text within them may be changed.
constexpr int kDecimalText = 1 + 309 + 1 + 6;
char* PutDecimal(char* out, double value);

// The shortest decimal that this program's decimal reading turns back into the same pattern
// (binary32 through binary64 and GetSingle's rounding), in std::to_chars' notation: "0.1",
// "1e-07", "-0", "inf", "nan".
std::string ShortestDecimal(double value);
std::string ShortestDecimal(float value);

}  // namespace kelvarin
