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
enum class ArrayFormat : std::uint8_t {
  kBinary64,
  kBinary32,
  kHfpLong,
  kHfpShort,
  kBinary16,
  kBfloat16,
  kBinary128,
  kX87Extended,
  kX87Extended16,
  kHfpExtended,
  kVaxF,
  kVaxD,
  kVaxG,
  kVaxH,
  kFp8E4m3,
  kFp8E5m2,
};
enum class ByteOrder : std::uint8_t { kLittle, kBig };

enum class FormatFamily : std::uint8_t {
  kIeee,  // IEEE 754 binary interchange formats: sign, biased exponent, hidden bit, fraction
  kHfp,   // IBM System/360 hexadecimal floating point: sign, characteristic, hexadecimal digits
  kX87,   // Intel x87 extended precision: as IEEE, with the integer bit stored
  kVax,   // DEC VAX: sign, biased exponent, hidden bit before the fraction, no infinity or NaN
};

// The families in words, for help texts.
constexpr const char* FamilyName(FormatFamily family) {
  switch (family) {
    case FormatFamily::kIeee:
      return "IEEE 754";
    case FormatFamily::kHfp:
      return "System/360 hexadecimal floating point";
    case FormatFamily::kX87:
      return "x87 extended precision";
    case FormatFamily::kVax:
      return "VAX floating point";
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
  // The largest exponent holds numbers, but for the one NaN of all ones (OCP E4M3): without an
  // infinity, an overflow to nearest gives that NaN.
  bool topExponentFinite = false;
};
inline constexpr WriteRules kIeeeRules{true, true, false, true};
inline constexpr WriteRules kHfpRules{false, false, true, false};
inline constexpr WriteRules kE4m3Rules{false, true, false, true, true};
inline constexpr WriteRules kVaxRules{false, false, true, false};

// The layouts of an element of `size` bytes, by ByteOrder.
constexpr std::array<ElementLayout, 2> EndianLayouts(std::size_t size) {
  return {LittleEndianLayout(size), BigEndianLayout(size)};
}

// VAX order, whichever order is asked: 16-bit words little-endian, the most significant first.
constexpr std::array<ElementLayout, 2> VaxLayouts(std::size_t size) {
  ElementLayout layout{};
  for (std::size_t word = 0; word < size / 2; ++word) {
    const std::size_t low = 2 * (size / 2 - 1 - word);
    layout[2 * word] = static_cast<std::uint8_t>(low);
    layout[2 * word + 1] = static_cast<std::uint8_t>(low + 1);
  }
  return {layout, layout};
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
  TruncateRule truncate;  // from the dialog's formats; from any other, toward zero
  // The dialog's working value reads it: truncation between two such keeps the dialog's bits.
  bool dialog = false;
  bool oneOrder = false;  // its elements lie in one order only: a byte order asked is refused
  // The most significant bytes of the register image that hold no field: written as zeros,
  // ignored when read.
  std::size_t paddingBytes = 0;
};

// clang-format off
inline constexpr std::array<Format, 16> kFormats{{
    {ArrayFormat::kBinary64, "binary64", "binary64", FormatFamily::kIeee, 8,
     ByteOrder::kLittle, 11, 52, 1023, 1, EndianLayouts(8), kIeeeRules, TruncateRule::kTowardZero,
     true},
    {ArrayFormat::kBinary32, "binary32", "binary32", FormatFamily::kIeee, 4,
     ByteOrder::kLittle, 8, 23, 127, 1, EndianLayouts(4), kIeeeRules,
     TruncateRule::kNearestOfBinary64, true},
    {ArrayFormat::kHfpLong, "hfp-long", "System/360 long", FormatFamily::kHfp, 8, ByteOrder::kBig,
     7, 56, 64, 4, EndianLayouts(8), kHfpRules, TruncateRule::kTowardZero, true},
    {ArrayFormat::kHfpShort, "hfp-short", "System/360 short", FormatFamily::kHfp, 4,
     ByteOrder::kBig, 7, 24, 64, 4, EndianLayouts(4), kHfpRules, TruncateRule::kTowardZero, true},
    {ArrayFormat::kBinary16, "binary16", "binary16", FormatFamily::kIeee, 2, ByteOrder::kLittle,
     5, 10, 15, 1, EndianLayouts(2), kIeeeRules, TruncateRule::kTowardZero},
    {ArrayFormat::kBfloat16, "bfloat16", "bfloat16", FormatFamily::kIeee, 2, ByteOrder::kLittle,
     8, 7, 127, 1, EndianLayouts(2), kIeeeRules, TruncateRule::kTowardZero},
    {ArrayFormat::kBinary128, "binary128", "binary128", FormatFamily::kIeee, 16,
     ByteOrder::kLittle, 15, 112, 16383, 1, EndianLayouts(16), kIeeeRules,
     TruncateRule::kTowardZero},
    // The fraction below the stored integer bit; the 16-byte form pads the ten bytes with six.
    {ArrayFormat::kX87Extended, "x87-extended", "x87 extended", FormatFamily::kX87, 10,
     ByteOrder::kLittle, 15, 63, 16383, 1, EndianLayouts(10), kIeeeRules,
     TruncateRule::kTowardZero},
    {ArrayFormat::kX87Extended16, "x87-extended-16", "x87 extended (16 bytes)", FormatFamily::kX87,
     16, ByteOrder::kLittle, 15, 63, 16383, 1, EndianLayouts(16), kIeeeRules,
     TruncateRule::kTowardZero, false, false, 6},
    // Two long numbers, high part first: the 28 digits are the high part's 14 and the low's 14.
    {ArrayFormat::kHfpExtended, "hfp-extended", "System/360 extended", FormatFamily::kHfp, 16,
     ByteOrder::kBig, 7, 112, 64, 4, EndianLayouts(16), kHfpRules, TruncateRule::kTowardZero},
    {ArrayFormat::kVaxF, "vax-f", "VAX F", FormatFamily::kVax, 4, ByteOrder::kLittle, 8, 23, 128,
     1, VaxLayouts(4), kVaxRules, TruncateRule::kTowardZero, false, true},
    {ArrayFormat::kVaxD, "vax-d", "VAX D", FormatFamily::kVax, 8, ByteOrder::kLittle, 8, 55, 128,
     1, VaxLayouts(8), kVaxRules, TruncateRule::kTowardZero, false, true},
    {ArrayFormat::kVaxG, "vax-g", "VAX G", FormatFamily::kVax, 8, ByteOrder::kLittle, 11, 52,
     1024, 1, VaxLayouts(8), kVaxRules, TruncateRule::kTowardZero, false, true},
    {ArrayFormat::kVaxH, "vax-h", "VAX H", FormatFamily::kVax, 16, ByteOrder::kLittle, 15, 112,
     16384, 1, VaxLayouts(16), kVaxRules, TruncateRule::kTowardZero, false, true},
    {ArrayFormat::kFp8E4m3, "fp8-e4m3", "OCP FP8 E4M3", FormatFamily::kIeee, 1, ByteOrder::kLittle,
     4, 3, 7, 1, EndianLayouts(1), kE4m3Rules, TruncateRule::kTowardZero},
    {ArrayFormat::kFp8E5m2, "fp8-e5m2", "OCP FP8 E5M2", FormatFamily::kIeee, 1, ByteOrder::kLittle,
     5, 2, 15, 1, EndianLayouts(1), kIeeeRules, TruncateRule::kTowardZero},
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

// Whether truncation from one format to another cuts the exact value toward zero: between the
// dialog's formats it keeps the dialog's bits instead, which round binary32 to nearest from the
// value cut to binary64.
constexpr bool TruncatesTowardZero(const Format& from, const Format& to) {
  return !(from.dialog && to.truncate == TruncateRule::kNearestOfBinary64);
}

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
// The order its elements lie in: a VAX format's own is neither little- nor big-endian.
constexpr const char* ElementOrderName(ArrayFormat format, ByteOrder order) {
  return FormatOf(format).oneOrder ? "vax" : OrderName(order);
}

}  // namespace kelvarin
