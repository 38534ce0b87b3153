// One element of a binary file in words: its pattern in hexadecimal, its value as decimal text and
// its class, from the registry's row of its format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <kelvarin/formats.h>

namespace kelvarin {

enum class ElementClass : std::uint8_t {
  kZero,
  kSubnormal,
  kNormal,
  kUnnormalized,  // System/360: the first hexadecimal digit is 0
  kInfinity,
  kQuietNan,
  kSignallingNan,
  kDirtyZero,        // read as zero although the fraction is not 0 (System/360 characteristic 0)
  kReservedOperand,  // VAX: exponent 0 with the sign set
  kInvalidX87,       // pseudo-NaN, pseudo-infinity, unnormal
};

// In the order of ElementClass: as dump writes them, in text and in JSON.
inline constexpr std::array<const char*, 10> kElementClassNames{
    "zero",      "subnormal",      "normal",     "unnormalized",     "infinity",
    "quiet-nan", "signalling-nan", "dirty-zero", "reserved-operand", "invalid-x87"};
constexpr const char* ElementClassName(ElementClass kind) {
  return kElementClassNames[static_cast<std::size_t>(kind)];
}

// An element's bits as a number, its first byte in the register the least significant.
__extension__ typedef unsigned __int128 ElementImage;

struct ElementText {
  ElementClass kind = ElementClass::kZero;
  std::string pattern;  // register order, 16-bit words of four digits: "3FF0 0000 0000 0000"
  // Decimal text that reads back to the same pattern in the format: "0.1", "-0", "inf", "nan".
  std::string value;
  std::optional<std::string> payload;  // of a NaN, in hexadecimal: "0x0000000000001"
  bool finite = false;                 // a number, zero included
  bool normalized = false;             // zero or a normal number, as well-formed data holds them
  int leadingExponent = 0;             // of 2, of a number that is not 0: |x| in [2^e, 2^(e+1))
};

// The element whose bytes in memory are `bytes` (ElementSize(format) of them), in `order`.
ElementText DescribeElement(ArrayFormat format, ByteOrder order, const unsigned char* bytes);

// The class of a pattern and, for a number that is not 0, the exponent of 2 of its leading bit:
// what the scoring of sniff looks at, without the texts.
struct ElementShape {
  ElementClass kind = ElementClass::kZero;
  int leadingExponent = 0;
  // A number small enough for the format to hold a fraction beside it, and whether it has none.
  bool fine = false;
  bool whole = false;
  double magnitude = 0;  // |x|, to order numbers by
};
ElementShape ShapeOf(ArrayFormat format, ElementImage image);

// The register image of an element from its bytes in memory, and back.
ElementImage ImageOf(ArrayFormat format, ByteOrder order, const unsigned char* bytes);
void BytesOf(ArrayFormat format, ByteOrder order, ElementImage image, unsigned char* bytes);

// The hexadecimal digits of a pattern of the format: two a byte, in words of four from the
// least significant end ("3C" for one byte, "3FF0 0000" for four).
std::string PatternText(ArrayFormat format, ElementImage image);
std::size_t PatternDigits(ArrayFormat format);  // without the blanks

// The longest value text of the format, for aligned columns.
std::size_t LongestValueText(ArrayFormat format);

}  // namespace kelvarin
