// One element of a binary file in words: its pattern, its value as decimal text and its class.
#include "element_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <kelvarin/outcomes.h>
#include "codec.h"
#include "exact_text.h"

namespace kelvarin {

namespace {

using recode::BitLength;
using recode::ExactValue;
using recode::Uint128;
using Class = ExactValue::Class;

constexpr char kHex[] = "0123456789ABCDEF";

// Significant bits of a normalized number: a hidden or integer bit above the fraction, but
// System/360's first hexadecimal digit is its fraction's own.
int Precision(const Format& format) {
  return format.fractionBits + (format.family == FormatFamily::kHfp ? 0 : 1);
}

ElementClass ClassOf(const Format& format, const ExactValue& v) {
  // Patterns the formats' definitions set apart, which Kelvarin reads as zero or as a NaN.
  if ((v.notes & kInvalidX87Read) != 0) return ElementClass::kInvalidX87;
  if ((v.notes & kReservedOperandRead) != 0) return ElementClass::kReservedOperand;
  switch (v.kind) {
    case Class::kZero:
      return (v.notes & (kCharacteristicZeroRead | kDirtyZeroRead)) != 0 ? ElementClass::kDirtyZero
                                                                         : ElementClass::kZero;
    case Class::kInfinity:
      return ElementClass::kInfinity;
    case Class::kNaN:
      return v.quiet ? ElementClass::kQuietNan : ElementClass::kSignallingNan;
    case Class::kFinite:
      break;
  }
  if ((v.notes & kUnnormalized) != 0) return ElementClass::kUnnormalized;
  // Without its hidden or integer bit: below the normal range (System/360 has none to lack).
  if (format.family != FormatFamily::kHfp && BitLength(v.significand) <= format.fractionBits) {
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
  if (v.kind == Class::kFinite) {
    shape.leadingExponent = v.exponent + BitLength(v.significand) - 1;
    shape.fine = shape.leadingExponent < Precision(row) - 1;
    const Uint128 below = v.exponent >= 0      ? 0
                          : v.exponent <= -128 ? ~Uint128{0}
                                               : (Uint128{1} << -v.exponent) - 1;
    shape.whole = (v.significand & below) == 0;
    shape.magnitude = std::ldexp(static_cast<double>(v.significand), v.exponent);
  }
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
  // A sign, the digits that tell every pattern apart, a point and an exponent of the format's
  // range: what the shortest text needs at most.
  const Format& row = FormatOf(format);
  const int digits = static_cast<int>(std::ceil(Precision(row) * std::log10(2.0))) + 1;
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
  text.value = ShortestText(row, image);
  if (v.kind == Class::kNaN) {
    const int payloadBits = row.fractionBits - 1;
    const auto digits = static_cast<std::size_t>((payloadBits + 3) / 4);
    text.payload = "0x" + Hex(payloadBits > 0 ? v.payload >> (128 - payloadBits) : 0, digits);
  }
  if (v.kind == Class::kFinite) text.leadingExponent = v.exponent + BitLength(v.significand) - 1;
  return text;
}

}  // namespace kelvarin
