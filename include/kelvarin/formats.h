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

struct Format {
  ArrayFormat id;
  const char* name;   // as users type it
  const char* title;  // in explanations: "binary64", "System/360 short"
  FormatFamily family;
  std::size_t size;      // bytes of an element
  ByteOrder usualOrder;  // how the data is usually found: where it comes from
  int exponentBits;      // of the biased exponent or characteristic
  int fractionBits;      // stored fraction bits (hexadecimal digits x 4 for System/360)
  int bias;              // of the exponent or characteristic
  int radixBits;         // log2 of the exponent's radix: 1 for binary, 4 for hexadecimal
};

inline constexpr std::array<Format, 4> kFormats{{
    {ArrayFormat::kBinary64, "binary64", "binary64", FormatFamily::kIeee, 8, ByteOrder::kLittle, 11,
     52, 1023, 1},
    {ArrayFormat::kBinary32, "binary32", "binary32", FormatFamily::kIeee, 4, ByteOrder::kLittle, 8,
     23, 127, 1},
    {ArrayFormat::kHfpLong, "hfp-long", "System/360 long", FormatFamily::kHfp, 8, ByteOrder::kBig,
     7, 56, 64, 4},
    {ArrayFormat::kHfpShort, "hfp-short", "System/360 short", FormatFamily::kHfp, 4,
     ByteOrder::kBig, 7, 24, 64, 4},
}};

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (static_cast<std::size_t>(kFormats[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the registry's rows are in the order of ArrayFormat");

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
