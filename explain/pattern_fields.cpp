// The fields, class and exact value of the four bit patterns and of the working value.
#include "pattern_fields.h"

#include <type_traits>

#include <kelvarin/word_text.h>
#include "binary_formats.h"

namespace kelvarin {

namespace {

using formats::Binary32;
using formats::Binary64;
using formats::HfpLong;
using formats::HfpShort;
using formats::Working;

// Value = significand x 2^(e - offset), the significand an integer with the hidden bit of a
// normal number set; a subnormal is read with e = 1 and no hidden bit.
template <typename Format>
PatternFields DecodeIeee(ArrayFormat format, std::uint64_t bits) {
  // The mask's declared type carries const, which is stripped so that `pattern` is a plain word of
  // the format's own type; the helpers below get it in that width.
  const auto pattern = static_cast<std::remove_const_t<decltype(Format::kSignMask)>>(bits);
  PatternFields f;
  f.format = format;
  f.pattern = pattern;
  f.sign = static_cast<unsigned>(Format::Sign(pattern));
  f.exponentField = static_cast<unsigned>(Format::Exponent(pattern));
  f.fraction = Format::Fraction(pattern);
  // An exponent field at its maximum leaves early, so `value` and `unbiasedExponent` stay empty
  // for infinities and NaNs.
  if (f.exponentField == Format::kExponentMax) {
    if (f.fraction == 0) {
      f.kind = PatternClass::kInfinity;
    } else {
      f.kind = (f.fraction & Format::kQuietBit) != 0 ? PatternClass::kQuietNan
                                                     : PatternClass::kSignallingNan;
      f.payload = f.fraction & ~std::uint64_t{Format::kQuietBit};
    }
    return f;
  }
  std::uint64_t significand = f.fraction;
  // Subnormals share the scale of the smallest normal numbers, hence 1 and not 0. For binary64,
  // fraction 1 under exponent field 0 gives 1 x 2^(1 - 1075) = 2^-1074, while 1.0 (field 1023,
  // fraction 0) gives 2^52 x 2^(1023 - 1075) = 1.
  int biased = 1;
  if (f.exponentField == 0) {
    f.kind = f.fraction == 0 ? PatternClass::kZero : PatternClass::kSubnormal;
  } else {
    f.kind = PatternClass::kNormal;
    biased = static_cast<int>(f.exponentField);
    significand |= Format::kHiddenBit;
  }
  // A zero gets no exponent, but a subnormal does: 1 - 1023 = -1022 for binary64.
  if (f.fraction != 0 || f.exponentField != 0) f.unbiasedExponent = biased - Format::kBias;
  f.value = ExactNumber::Dyadic(f.sign != 0, significand, biased - Format::kExponentOffset);
  return f;
}

// Value = fraction / 2^fraction bits x 16^(characteristic - bias).
template <typename Format>
PatternFields DecodeHfp(ArrayFormat format, std::uint64_t bits) {
  const auto pattern = static_cast<std::remove_const_t<decltype(Format::kSignMask)>>(bits);
  PatternFields f;
  f.format = format;
  f.pattern = pattern;
  f.sign = static_cast<unsigned>(Format::Sign(pattern));
  f.exponentField = static_cast<unsigned>(Format::Characteristic(pattern));
  f.fraction = Format::Fraction(pattern);
  // The exponent counts powers of 16. The short pattern 41100000 has characteristic 65, so
  // exponent 1, and fraction 0x100000 = 2^20; the value is 2^20 x 2^(4 x 1 - 24) = 1.
  const int exponent = static_cast<int>(f.exponentField) - Format::kBias;
  f.unbiasedExponent = exponent;
  // The fraction alone decides a zero: neither the sign nor the characteristic matters, and
  // `unbiasedExponent` is set even then, unlike in DecodeIeee.
  if (f.fraction == 0) {
    f.kind = PatternClass::kZero;
  } else {
    // The shift leaves just the first hexadecimal digit. In the short format it is by 20 bits:
    // 0x100000 gives 1, normalized, and 0x080000 gives 0, unnormalized.
    f.kind = (f.fraction >> (Format::kFractionBits - Format::kDigitBits)) != 0
                 ? PatternClass::kNormalized
                 : PatternClass::kUnnormalized;
  }
  f.value = ExactNumber::Dyadic(f.sign != 0, f.fraction,
                                Format::kDigitBits * exponent - Format::kFractionBits);
  return f;
}

int FractionBits(ArrayFormat format) {
  return FormatOf(format).fractionBits;
}
int ExponentBits(ArrayFormat format) {
  return FormatOf(format).exponentBits;
}

// The hexadecimal digits of a field of `bits` bits.
std::string Hex(std::uint64_t value, int bits) {
  // Rounds up to whole digits, so a field that is no multiple of four bits keeps its top bits: 11
  // bits give (11 + 3) / 4 = 3 digits, 23 bits give 6.
  return HexDigits(value, (bits + HfpLong::kDigitBits - 1) / HfpLong::kDigitBits);
}

}  // namespace

PatternFields DecodeBinary64(std::uint64_t pattern) {
  return DecodeIeee<Binary64>(ArrayFormat::kBinary64, pattern);
}

PatternFields DecodeBinary32(std::uint32_t pattern) {
  return DecodeIeee<Binary32>(ArrayFormat::kBinary32, pattern);
}

PatternFields DecodeHfpLong(std::uint64_t pattern) {
  return DecodeHfp<HfpLong>(ArrayFormat::kHfpLong, pattern);
}

PatternFields DecodeHfpShort(std::uint32_t pattern) {
  return DecodeHfp<HfpShort>(ArrayFormat::kHfpShort, pattern);
}

bool IsIeee(ArrayFormat format) {
  return FormatOf(format).family == FormatFamily::kIeee;
}

// One radix bit gives base 2, four give base 16.
int ExponentBase(ArrayFormat format) {
  return 1 << FormatOf(format).radixBits;
}

int PatternBits(ArrayFormat format) {
  return static_cast<int>(ElementSize(format)) * 8;
}

const char* FormatTitle(ArrayFormat format) {
  return FormatOf(format).title;
}

// The switch has no default, so compilers that check enumerations can report a class added without
// a name; the empty string covers values outside the enumeration.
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

// The field is one bit narrower than the fraction because the quiet bit is left out. A pattern
// that is no NaN has no payload and yields zeros, so `kind` must tell the two apart.
std::string PayloadHex(const PatternFields& fields) {
  return Hex(fields.payload.value_or(0), FractionBits(fields.format) - 1);
}

// The narrowing cast loses nothing for the 32-bit formats, whose decoders leave the upper half of
// `pattern` zero.
std::string PatternText(const PatternFields& fields) {
  if (PatternBits(fields.format) == 64) return FormatWords64(fields.pattern, kOrderRegister);
  return FormatWords32(static_cast<std::uint32_t>(fields.pattern), kOrderRegister);
}

// Digits that do not fit are dropped from the left: HexDigits(0x3FB, 2) is "FB". `digits` must not
// be negative, since the cast would turn it into a huge length.
std::string HexDigits(std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right and stops once the value is used up, leaving the zeros already there. The
  // test compares before it decrements, so the unsigned index still reaches 0 in the body.
  for (auto i = text.size(); i-- > 0 && value != 0; value >>= HfpLong::kDigitBits) {
    text[i] = kDigits[value & 0xF];
  }
  return text;
}

WorkingFields DecodeWorking(const CExtReal& value) {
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
    // The same scale as DecodeIeee uses for a binary64 subnormal, so both decodings agree: a
    // working fraction of 0x1000 shifts down to 1 and stands for 2^-1074. `unbiasedExponent` stays
    // empty here.
    w.value = ExactNumber::Dyadic(negative, subnormal, 1 - Binary64::kExponentOffset);
    return w;
  }
  // Must come before the normal case, which would otherwise read this field as an ordinary
  // exponent and give an infinity or NaN a finite value.
  if (w.exponentField == Working::kIeeeSpecialExponent) {
    if (w.fraction == 0) {
      w.kind = WorkingClass::kInfinity;
    } else {
      // The binary64 quiet bit sits at the top of the working fraction.
      w.kind = (w.fraction & Working::kLeadingOne) != 0 ? WorkingClass::kQuietNan
                                                        : WorkingClass::kSignallingNan;
    }
    return w;
  }
  w.kind = WorkingClass::kNormal;
  const int exponent = static_cast<int>(w.exponentField) - Working::kBias;
  w.unbiasedExponent = exponent;
  // (1 + fraction / 2^64) x 2^exponent = (2^64 + fraction) x 2^(exponent - 64).
  ExactNumber::Integer significand = w.fraction;
  // The leading one is bit 64, beyond a 64-bit word, so the sum is formed in the wide integer
  // type. With exponent 0 and fraction 2^63 the value is (2^64 + 2^63) x 2^-64 = 1.5.
  significand += ExactNumber::Integer(1) << Working::kFractionBits;
  w.value = ExactNumber::Dyadic(negative, significand, exponent - Working::kFractionBits);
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

}  // namespace kelvarin
