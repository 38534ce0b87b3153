// The fields, class and exact value of the four bit patterns and of the working value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <kelvarin/ext_real.h>
#include <kelvarin/formats.h>
#include "exact_decimal.h"

namespace kelvarin {

enum class PatternClass {
  kZero,
  kSubnormal,  // IEEE
  kNormal,     // IEEE
  kInfinity,
  kQuietNan,
  kSignallingNan,
  kNormalized,    // System/360: first hexadecimal digit not 0
  kUnnormalized,  // System/360
};

struct PatternFields {
  ArrayFormat format = ArrayFormat::kBinary64;
  std::uint64_t pattern = 0;  // a 32-bit pattern in the low half
  unsigned sign = 0;
  unsigned exponentField = 0;            // biased exponent, or characteristic
  std::optional<int> unbiasedExponent;   // of 2 or of 16; none for IEEE zero, infinity, NaN
  std::uint64_t fraction = 0;            // without the hidden bit
  std::optional<std::uint64_t> payload;  // NaN fraction without the quiet bit
  PatternClass kind = PatternClass::kZero;
  std::optional<ExactNumber> value;  // none for infinities and NaNs
};

PatternFields DecodeBinary64(std::uint64_t pattern);
PatternFields DecodeBinary32(std::uint32_t pattern);
PatternFields DecodeHfpLong(std::uint64_t pattern);
PatternFields DecodeHfpShort(std::uint32_t pattern);

bool IsIeee(ArrayFormat format);
int ExponentBase(ArrayFormat format);  // 2 or 16
int PatternBits(ArrayFormat format);   // 64 or 32
const char* FormatTitle(ArrayFormat format);
const char* ClassName(PatternClass kind);
// The exponent field and the fraction as upper-case hexadecimal of the field's width.
std::string ExponentHex(const PatternFields& fields);
std::string FractionHex(const PatternFields& fields);
std::string PayloadHex(const PatternFields& fields);
// The pattern in register order, as the results write it: "3FB9 9999 9999 999A".
std::string PatternText(const PatternFields& fields);
// Upper-case hexadecimal digits of a value, leading zeros kept: HexDigits(0x3FB, 4) is "03FB".
std::string HexDigits(std::uint64_t value, int digits);

// The working value: its two fields and what they stand for.
enum class WorkingClass { kZero, kSubnormal, kNormal, kInfinity, kQuietNan, kSignallingNan };

struct WorkingFields {
  unsigned sign = 0;
  unsigned exponentField = 0;
  std::uint64_t fraction = 0;
  std::optional<int> unbiasedExponent;  // of 2, for a normal value
  WorkingClass kind = WorkingClass::kZero;
  std::optional<ExactNumber> value;  // none for infinities and NaNs
};

// An exponent field of 0 with a fraction is the binary64 subnormal that GetDouble gives back;
// the field 0x43FF carries an IEEE infinity or NaN.
WorkingFields DecodeWorking(const CExtReal& value);
const char* WorkingClassName(WorkingClass kind);

}  // namespace kelvarin
