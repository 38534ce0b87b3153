// The fields, class and exact value of the four bit patterns and of the working value.
#include "pattern_fields.h"

#include "binary_formats.h"
#include "word_text.h"

namespace {

// One IEEE interchange format, as the decoder needs it.
struct IeeeLayout {
  int fractionBits;
  int exponentBits;
  int bias;
};

constexpr IeeeLayout kBinary64{formats::Binary64::kFractionBits, formats::Binary64::kExponentBits,
                               formats::Binary64::kBias};
constexpr int kBinary32ExponentBits = 8;
constexpr IeeeLayout kBinary32{formats::Binary32::kFractionBits, kBinary32ExponentBits,
                               formats::Binary32::kBias};

// The System/360 fraction: 14 hexadecimal digits long, 6 short.
constexpr int kHfpLongFractionBits = formats::HfpLong::kFractionBits;
constexpr int kHfpShortFractionBits = kHfpLongFractionBits - formats::HfpShort::kShiftFromLong;
constexpr int kHfpCharacteristicBits = 7;
constexpr int kHexDigitBits = 4;

std::uint64_t LowMask(int bits) {
  return bits == 64 ? ~UINT64_C(0) : (UINT64_C(1) << bits) - 1;
}

PatternFields DecodeIeee(PatternFormat format, const IeeeLayout& layout, std::uint64_t pattern) {
  PatternFields f;
  f.format = format;
  f.pattern = pattern;
  f.sign = static_cast<unsigned>(pattern >> (layout.fractionBits + layout.exponentBits));
  f.exponentField =
      static_cast<unsigned>((pattern >> layout.fractionBits) & LowMask(layout.exponentBits));
  f.fraction = pattern & LowMask(layout.fractionBits);
  const unsigned maxField = static_cast<unsigned>(LowMask(layout.exponentBits));
  const std::uint64_t quietBit = UINT64_C(1) << (layout.fractionBits - 1);
  // Value = significand x 2^(exponent - fraction bits), the significand an integer.
  const int minExponent = 1 - layout.bias;
  if (f.exponentField == maxField) {
    if (f.fraction == 0) {
      f.kind = PatternClass::kInfinity;
    } else {
      f.kind =
          (f.fraction & quietBit) != 0 ? PatternClass::kQuietNan : PatternClass::kSignallingNan;
      f.payload = f.fraction & ~quietBit;
    }
    return f;
  }
  std::uint64_t significand = f.fraction;
  int exponent = minExponent;
  if (f.exponentField == 0) {
    f.kind = f.fraction == 0 ? PatternClass::kZero : PatternClass::kSubnormal;
    if (f.fraction != 0) f.unbiasedExponent = minExponent;
  } else {
    f.kind = PatternClass::kNormal;
    exponent = static_cast<int>(f.exponentField) - layout.bias;
    f.unbiasedExponent = exponent;
    significand |= UINT64_C(1) << layout.fractionBits;
  }
  f.value = ExactNumber::Dyadic(f.sign != 0, significand, exponent - layout.fractionBits);
  return f;
}

PatternFields DecodeHfp(PatternFormat format, int fractionBits, std::uint64_t pattern) {
  PatternFields f;
  f.format = format;
  f.pattern = pattern;
  f.sign = static_cast<unsigned>(pattern >> (fractionBits + kHfpCharacteristicBits));
  f.exponentField =
      static_cast<unsigned>((pattern >> fractionBits) & LowMask(kHfpCharacteristicBits));
  f.fraction = pattern & LowMask(fractionBits);
  const int exponent = static_cast<int>(f.exponentField) - formats::HfpLong::kBias;
  f.unbiasedExponent = exponent;
  if (f.fraction == 0) {
    f.kind = PatternClass::kZero;
  } else {
    f.kind = (f.fraction >> (fractionBits - kHexDigitBits)) != 0 ? PatternClass::kNormalized
                                                                 : PatternClass::kUnnormalized;
  }
  // Value = fraction / 2^fractionBits x 16^exponent.
  f.value = ExactNumber::Dyadic(f.sign != 0, f.fraction, kHexDigitBits * exponent - fractionBits);
  return f;
}

int FractionBits(PatternFormat format) {
  switch (format) {
    case PatternFormat::kBinary64:
      return kBinary64.fractionBits;
    case PatternFormat::kBinary32:
      return kBinary32.fractionBits;
    case PatternFormat::kHfpLong:
      return kHfpLongFractionBits;
    case PatternFormat::kHfpShort:
      return kHfpShortFractionBits;
  }
  return 0;
}

int ExponentBits(PatternFormat format) {
  switch (format) {
    case PatternFormat::kBinary64:
      return kBinary64.exponentBits;
    case PatternFormat::kBinary32:
      return kBinary32.exponentBits;
    default:
      return kHfpCharacteristicBits;
  }
}

// The hexadecimal digits of a field of `bits` bits.
std::string Hex(std::uint64_t value, int bits) {
  return HexDigits(value, (bits + kHexDigitBits - 1) / kHexDigitBits);
}

}  // namespace

PatternFields DecodeBinary64(std::uint64_t pattern) {
  return DecodeIeee(PatternFormat::kBinary64, kBinary64, pattern);
}

PatternFields DecodeBinary32(std::uint32_t pattern) {
  return DecodeIeee(PatternFormat::kBinary32, kBinary32, pattern);
}

PatternFields DecodeHfpLong(std::uint64_t pattern) {
  return DecodeHfp(PatternFormat::kHfpLong, kHfpLongFractionBits, pattern);
}

PatternFields DecodeHfpShort(std::uint32_t pattern) {
  return DecodeHfp(PatternFormat::kHfpShort, kHfpShortFractionBits, pattern);
}

bool IsIeee(PatternFormat format) {
  return format == PatternFormat::kBinary64 || format == PatternFormat::kBinary32;
}

int ExponentBase(PatternFormat format) {
  return IsIeee(format) ? 2 : 16;
}

int PatternBits(PatternFormat format) {
  return format == PatternFormat::kBinary64 || format == PatternFormat::kHfpLong ? 64 : 32;
}

const char* FormatName(PatternFormat format) {
  switch (format) {
    case PatternFormat::kBinary64:
      return "binary64";
    case PatternFormat::kBinary32:
      return "binary32";
    case PatternFormat::kHfpLong:
      return "System/360 long";
    case PatternFormat::kHfpShort:
      return "System/360 short";
  }
  return "";
}

const char* ClassName(PatternClass kind) {
  switch (kind) {
    case PatternClass::kZero:
      return "zero";
    case PatternClass::kSubnormal:
      return "subnormal";
    case PatternClass::kNormal:
      return "normal";
    case PatternClass::kInfinity:
      return "infinity";
    case PatternClass::kQuietNan:
      return "quiet NaN";
    case PatternClass::kSignallingNan:
      return "signalling NaN";
    case PatternClass::kNormalized:
      return "normalized";
    case PatternClass::kUnnormalized:
      return "unnormalized";
  }
  return "";
}

std::string ExponentHex(const PatternFields& fields) {
  return Hex(fields.exponentField, ExponentBits(fields.format));
}

std::string FractionHex(const PatternFields& fields) {
  return Hex(fields.fraction, FractionBits(fields.format));
}

std::string PayloadHex(const PatternFields& fields) {
  return Hex(fields.payload.value_or(0), FractionBits(fields.format) - 1);
}

std::string PatternText(const PatternFields& fields) {
  if (PatternBits(fields.format) == 64) return FormatWords64(fields.pattern, kOrderRegister);
  return FormatWords32(static_cast<std::uint32_t>(fields.pattern), kOrderRegister);
}

std::string HexDigits(std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (auto i = text.size(); i-- > 0 && value != 0; value >>= kHexDigitBits) {
    text[i] = kDigits[value & 0xF];
  }
  return text;
}

WorkingFields DecodeWorking(const CExtReal& value) {
  using formats::Working;
  WorkingFields w;
  const std::uint16_t signExp = value.SignExp();
  w.sign = (signExp & Working::kSignBit) != 0 ? 1 : 0;
  w.exponentField = signExp & Working::kExponentMask;
  w.fraction = value.Fraction();
  const bool negative = w.sign != 0;
  if (w.exponentField == 0) {
    // A binary64 subnormal's 52 fraction bits sit in the top of the fraction.
    const std::uint64_t subnormal = w.fraction >> Working::kBinary64FractionShift;
    w.kind = w.fraction == 0 ? WorkingClass::kZero : WorkingClass::kSubnormal;
    w.value = ExactNumber::Dyadic(negative, subnormal,
                                  1 - formats::Binary64::kBias - formats::Binary64::kFractionBits);
    return w;
  }
  if (w.exponentField == Working::kIeeeSpecialExponent) {
    if (w.fraction == 0) {
      w.kind = WorkingClass::kInfinity;
    } else {
      w.kind = (w.fraction >> 63) != 0 ? WorkingClass::kQuietNan : WorkingClass::kSignallingNan;
    }
    return w;
  }
  w.kind = WorkingClass::kNormal;
  const int exponent = static_cast<int>(w.exponentField) - Working::kBias;
  w.unbiasedExponent = exponent;
  // (1 + fraction / 2^64) x 2^exponent = (2^64 + fraction) x 2^(exponent - 64).
  ExactNumber::Integer significand = w.fraction;
  significand += ExactNumber::Integer(1) << 64;
  w.value = ExactNumber::Dyadic(negative, significand, exponent - 64);
  return w;
}

const char* WorkingClassName(WorkingClass kind) {
  switch (kind) {
    case WorkingClass::kZero:
      return "zero";
    case WorkingClass::kSubnormal:
      return "binary64 subnormal, carried under exponent field 0";
    case WorkingClass::kNormal:
      return "normal";
    case WorkingClass::kInfinity:
      return "infinity";
    case WorkingClass::kQuietNan:
      return "quiet NaN";
    case WorkingClass::kSignallingNan:
      return "signalling NaN";
  }
  return "";
}
