// One element of a binary file in words: its pattern, its value as decimal text and its class.
#include "element_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <kelvarin/decimal_text.h>
#include <kelvarin/outcomes.h>
#include "codec.h"
#include "exact_decimal.h"

namespace kelvarin {

namespace {

using recode::BitLength;
using recode::ExactValue;
using recode::Uint128;
using Class = ExactValue::Class;

constexpr char kHex[] = "0123456789ABCDEF";

// Significant bits of a normalized number of the format, and the bits a digit of its exponent's
// radix spans, which widens the gap below a power of the radix.
int Precision(const Format& format) {
  return format.fractionBits + (format.family == FormatFamily::kIeee ? 1 : 0);
}

// The shortest text of a C++ floating type reads back to the same pattern in the format when
// the type's rounding is at least as fine as the format's everywhere (or the type is the format).
struct CarrierType {
  int precision;
  int minLeading;  // the smallest leading exponent of its normal numbers
  int maxLeading;
  int exponentBits;
};
constexpr CarrierType kFloat{24, -126, 127, 8};
constexpr CarrierType kDouble{53, -1022, 1023, 11};

bool IsTheFormat(const Format& format, const CarrierType& type) {
  return format.family == FormatFamily::kIeee && format.exponentBits == type.exponentBits &&
         format.fractionBits == type.precision - 1;
}

bool Carries(const Format& format, const CarrierType& type, Uint128 significand, int exponent) {
  const int bits = BitLength(significand);
  const int leading = exponent + bits - 1;
  if (IsTheFormat(format, type)) return true;
  const auto low = static_cast<std::uint64_t>(significand);
  const int trailing = low != 0
                           ? std::countr_zero(low)
                           : 64 + std::countr_zero(static_cast<std::uint64_t>(significand >> 64));
  return Precision(format) + format.radixBits - 1 <= type.precision &&
         bits - trailing <= type.precision && leading >= type.minLeading &&
         leading <= type.maxLeading;
}

// Exactly significand x 2^exponent, which the caller knows to fit.
double Scaled(Uint128 significand, int exponent) {
  const int bits = BitLength(significand);
  const int drop = bits > 53 ? bits - 53 : 0;  // zeros only: the caller checked
  return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(significand >> drop)),
                    exponent + drop);
}

// Until a shortest writer for every format is at hand: binary32's or binary64's shortest where
// one of them carries the value and rounds at least as finely, the exact decimal otherwise.
std::string FiniteText(const Format& format, const ExactValue& v) {
  if (Carries(format, kFloat, v.significand, v.exponent)) {
    const auto value = static_cast<float>(Scaled(v.significand, v.exponent));
    return ShortestDecimal(v.negative ? -value : value);
  }
  if (Carries(format, kDouble, v.significand, v.exponent)) {
    const double value = Scaled(v.significand, v.exponent);
    return ShortestDecimal(v.negative ? -value : value);
  }
  ExactNumber::Integer magnitude = static_cast<std::uint64_t>(v.significand >> 64);
  magnitude <<= 64;
  magnitude += static_cast<std::uint64_t>(v.significand);
  std::string text = ExactNumber::Dyadic(v.negative, magnitude, v.exponent).Scientific();
  // The exponent in std::to_chars' manner, of two digits at least: 5.859375e-02.
  const std::size_t e = text.find('e');
  if (e != std::string::npos && text.size() == e + 3) text.insert(e + 2, "0");
  return text;
}

ElementClass ClassOf(const Format& format, const ExactValue& v) {
  switch (v.kind) {
    case Class::kZero:
      return (v.notes & kCharacteristicZeroRead) != 0 ? ElementClass::kDirtyZero
                                                      : ElementClass::kZero;
    case Class::kInfinity:
      return ElementClass::kInfinity;
    case Class::kNaN:
      return v.quiet ? ElementClass::kQuietNan : ElementClass::kSignallingNan;
    case Class::kFinite:
      break;
  }
  if ((v.notes & kUnnormalized) != 0) return ElementClass::kUnnormalized;
  if (format.family == FormatFamily::kIeee && BitLength(v.significand) <= format.fractionBits) {
    return ElementClass::kSubnormal;
  }
  return ElementClass::kNormal;
}

std::string Hex(Uint128 value, std::size_t digits) {
  std::string text(digits, '0');
  for (std::size_t i = 0; i < digits; ++i) {
    text[digits - 1 - i] = kHex[static_cast<unsigned>(value >> (4 * i)) & 15];
  }
  return text;
}

}  // namespace

ElementShape ShapeOf(ArrayFormat format, ElementImage image) {
  const Format& row = FormatOf(format);
  const ExactValue v = recode::Decode(row, image);
  ElementShape shape;
  shape.kind = ClassOf(row, v);
  if (v.kind == Class::kFinite) shape.leadingExponent = v.exponent + BitLength(v.significand) - 1;
  return shape;
}

ElementImage ImageOf(ArrayFormat format, ByteOrder order, const unsigned char* bytes) {
  const ElementLayout& layout = LayoutOf(format, order);
  ElementImage image = 0;
  for (std::size_t i = 0; i < ElementSize(format); ++i) {
    image |= ElementImage{bytes[i]} << (8 * layout[i]);
  }
  return image;
}

void BytesOf(ArrayFormat format, ByteOrder order, ElementImage image, unsigned char* bytes) {
  const ElementLayout& layout = LayoutOf(format, order);
  for (std::size_t i = 0; i < ElementSize(format); ++i) {
    bytes[i] = static_cast<unsigned char>(image >> (8 * layout[i]));
  }
}

std::size_t PatternDigits(ArrayFormat format) {
  return 2 * ElementSize(format);
}

std::string PatternText(ArrayFormat format, ElementImage image) {
  const std::size_t digits = PatternDigits(format);
  const std::string hex = Hex(image, digits);
  std::string text;
  const std::size_t first = digits % 4 == 0 ? 4 : digits % 4;
  for (std::size_t at = 0; at < digits; at += at == 0 ? first : 4) {
    if (at != 0) text += ' ';
    text += hex.substr(at, at == 0 ? first : 4);
  }
  return text;
}

std::size_t LongestValueText(ArrayFormat format) {
  // A sign, the digits of the shortest text of the type that carries the format's values, a
  // point and an exponent of the format's range. An exact decimal may be longer.
  const Format& row = FormatOf(format);
  const CarrierType& carrier =
      IsTheFormat(row, kFloat) || Precision(row) + row.radixBits - 1 <= kFloat.precision ? kFloat
                                                                                         : kDouble;
  const int digits = static_cast<int>(std::ceil(carrier.precision * std::log10(2.0))) + 1;
  const double range = (std::ldexp(1.0, row.exponentBits - 1) * row.radixBits + Precision(row));
  const int exponentDigits = static_cast<int>(std::ceil(std::log10(range * std::log10(2.0))));
  return static_cast<std::size_t>(1 + digits + 1 + 2 + exponentDigits);
}

ElementText DescribeElement(ArrayFormat format, ByteOrder order, const unsigned char* bytes) {
  const Format& row = FormatOf(format);
  const ElementImage image = ImageOf(format, order, bytes);
  const ExactValue v = recode::Decode(row, image);
  ElementText text;
  text.kind = ClassOf(row, v);
  text.pattern = PatternText(format, image);
  text.finite = v.kind == Class::kZero || v.kind == Class::kFinite;
  text.normalized = text.kind == ElementClass::kZero || text.kind == ElementClass::kNormal;
  switch (v.kind) {
    case Class::kZero:
      text.value = v.negative ? "-0" : "0";
      break;
    case Class::kInfinity:
      text.value = v.negative ? "-inf" : "inf";
      break;
    case Class::kNaN: {
      text.value = v.negative ? "-nan" : "nan";
      const int payloadBits = row.fractionBits - 1;
      const auto digits = static_cast<std::size_t>((payloadBits + 3) / 4);
      text.payload = "0x" + Hex(payloadBits > 0 ? v.payload >> (128 - payloadBits) : 0, digits);
      break;
    }
    case Class::kFinite:
      text.value = FiniteText(row, v);
      text.leadingExponent = v.exponent + BitLength(v.significand) - 1;
      break;
  }
  return text;
}

}  // namespace kelvarin
