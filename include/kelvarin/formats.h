// The registry of the binary formats that arrays are converted between: one row a format, with
// everything the rest of the program needs to know of it. Every list of formats that users see
// (options, help, summaries, JSON, documents) and every test table is derived from this one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvarin {

// The formats, in the order of the registry's rows.
enum class ArrayFormat : std::uint8_t { kBinary64, kBinary32, kHfpLong, kHfpShort };
enum class ByteOrder : std::uint8_t { kLittle, kBig };

enum class FormatFamily : std::uint8_t {
  kIeee,  // IEEE 754 binary interchange formats: sign, biased exponent, hidden bit, fraction
  kHfp,   // IBM System/360 hexadecimal floating point: sign, characteristic, hexadecimal digits
};

// The families in words, for help texts.
constexpr const char* FamilyName(FormatFamily family) {
  switch (family) {
    case FormatFamily::kIeee:
      return "IEEE 754";
    case FormatFamily::kHfp:
      return "System/360 hexadecimal floating point";
  }
  return "";
}

// How the bytes of an element lie in a file: for each byte of the element in memory, which byte
// of its register image (0 the least significant) it holds. Byte orders that are not a plain
// reversal (16-bit words little-endian with the most significant word first, 10-byte elements)
// are permutations like any other.
template <std::size_t kSize>
using ByteLayout = std::array<std::uint8_t, kSize>;

// The largest element of any format, in bytes: the width of a register image.
inline constexpr std::size_t kMaxElementSize = 16;
using ElementLayout = ByteLayout<kMaxElementSize>;  // the first `size` bytes are used

constexpr ElementLayout LittleEndianLayout(std::size_t size) {
  ElementLayout layout{};
  for (std::size_t i = 0; i < size; ++i) layout[i] = static_cast<std::uint8_t>(i);
  return layout;
}
constexpr ElementLayout BigEndianLayout(std::size_t size) {
  ElementLayout layout{};
  for (std::size_t i = 0; i < size; ++i) layout[i] = static_cast<std::uint8_t>(size - 1 - i);
  return layout;
}

// How truncation (Rounding::kTruncate) writes a value that the target cannot hold.
enum class TruncateRule : std::uint8_t {
  kTowardZero,  // cut toward zero to the target's digits
  // rounded to nearest from the value cut toward zero to binary64: CExtReal's GetSingle
  // converts its GetDouble
  kNearestOfBinary64,
};

// The rules of writing special values and values beyond the range, which the family's encode
// follows.
struct WriteRules {
  bool hasInfinity;  // otherwise an infinity is written as the largest magnitude of its sign
  bool hasNan;       // otherwise a NaN is written as the positive largest magnitude
  bool saturates;    // an overflow gives the largest magnitude of its sign, not an infinity
  bool signedZero;   // otherwise every zero is written as the all-zero pattern
};
inline constexpr WriteRules kIeeeRules{true, true, false, true};
inline constexpr WriteRules kHfpRules{false, false, true, false};

// The layouts of an element of `size` bytes, by ByteOrder.
constexpr std::array<ElementLayout, 2> EndianLayouts(std::size_t size) {
  return {LittleEndianLayout(size), BigEndianLayout(size)};
}

struct Format {
  ArrayFormat id;
  const char* name;   // as users type it
  const char* title;  // in explanations: "binary64", "System/360 short"
  // Also the index of the family's decode and encode in the engine's table of codecs.
  FormatFamily family;
  std::size_t size;      // bytes of an element
  ByteOrder usualOrder;  // how the data is usually found: where it comes from
  int exponentBits;      // of the biased exponent or characteristic
  int fractionBits;      // stored fraction bits (hexadecimal digits x 4 for System/360)
  int bias;              // of the exponent or characteristic
  int radixBits;         // log2 of the exponent's radix: 1 for binary, 4 for hexadecimal
  std::array<ElementLayout, 2> layouts;  // by ByteOrder
  WriteRules rules;
  TruncateRule truncate;
};

// clang-format off
inline constexpr std::array<Format, 4> kFormats{{
    {ArrayFormat::kBinary64, "binary64", "binary64", FormatFamily::kIeee, 8,
     ByteOrder::kLittle, 11, 52, 1023, 1, EndianLayouts(8), kIeeeRules, TruncateRule::kTowardZero},
    {ArrayFormat::kBinary32, "binary32", "binary32", FormatFamily::kIeee, 4,
     ByteOrder::kLittle, 8, 23, 127, 1, EndianLayouts(4), kIeeeRules,
     TruncateRule::kNearestOfBinary64},
    {ArrayFormat::kHfpLong, "hfp-long", "System/360 long", FormatFamily::kHfp, 8, ByteOrder::kBig,
     7, 56, 64, 4, EndianLayouts(8), kHfpRules, TruncateRule::kTowardZero},
    {ArrayFormat::kHfpShort, "hfp-short", "System/360 short", FormatFamily::kHfp, 4,
     ByteOrder::kBig, 7, 24, 64, 4, EndianLayouts(4), kHfpRules, TruncateRule::kTowardZero},
}};
// clang-format on

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (static_cast<std::size_t>(kFormats[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the registry's rows are in the order of ArrayFormat");

// Each layout moves every byte of the register image once, and the fields fit in the image.
constexpr bool RowsConsistent() {
  for (const Format& format : kFormats) {
    if (format.size > kMaxElementSize ||
        static_cast<std::size_t>(1 + format.exponentBits + format.fractionBits) > 8 * format.size)
      return false;
    for (const ElementLayout& layout : format.layouts) {
      std::array<bool, kMaxElementSize> seen{};
      for (std::size_t i = 0; i < format.size; ++i) {
        if (layout[i] >= format.size || seen[layout[i]]) return false;
        seen[layout[i]] = true;
      }
    }
  }
  return true;
}
static_assert(RowsConsistent(), "layouts are permutations and the fields fit");

constexpr const Format& FormatOf(ArrayFormat format) {
  return kFormats[static_cast<std::size_t>(format)];
}
constexpr const char* FormatName(ArrayFormat format) {
  return FormatOf(format).name;
}
constexpr std::size_t ElementSize(ArrayFormat format) {
  return FormatOf(format).size;
}
constexpr ByteOrder UsualOrder(ArrayFormat format) {
  return FormatOf(format).usualOrder;
}
constexpr const ElementLayout& LayoutOf(ArrayFormat format, ByteOrder order) {
  return FormatOf(format).layouts[static_cast<std::size_t>(order)];
}

// The format a user's word names, if any.
constexpr std::optional<ArrayFormat> FormatNamed(std::string_view name) {
  for (const Format& format : kFormats) {
    if (name == format.name) return format.id;
  }
  return std::nullopt;
}

inline constexpr std::array<const char*, 2> kByteOrderNames{"little", "big"};
constexpr const char* OrderName(ByteOrder order) {
  return kByteOrderNames[static_cast<std::size_t>(order)];
}

}  // namespace kelvarin
