// The value of a hexadecimal floating-point number ("1.8p3" after its "0x"), rounded once to
// binary64 with ties to even, as IEEE 754 and glibc's reading round it.
#pragma once

namespace kelvarin {

// [digits, mantissaEnd) holds hexadecimal digits and at most one point, at least one digit;
// `written` is the binary exponent written after the 'p' (0 without one), which the caller may
// have clamped far beyond the range. Returns the magnitude: infinity above the range, a subnormal
// or zero below it.
double HexadecimalValue(const char* digits, const char* mantissaEnd, long long written);

}  // namespace kelvarin
