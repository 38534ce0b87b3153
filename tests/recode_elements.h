// Elements for the tests of Recode: patterns as bytes in a byte order, their hex text, and the
// definition of truncation, one working value per element.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/ext_real.h>
#include <kelvarin/recode.h>

namespace kelvarin {

// Patterns as bytes in a byte order, built and read by shifts so that the host's own order
// plays no part; a 4-byte format takes the low half of each pattern.
inline std::vector<std::byte> EncodeElements(ArrayFormat format, ByteOrder order,
                                             std::span<const std::uint64_t> patterns) {
  const std::size_t size = ElementSize(format);
  std::vector<std::byte> bytes(patterns.size() * size);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      const std::size_t shift = 8 * (order == ByteOrder::kBig ? size - 1 - j : j);
      bytes[i * size + j] = static_cast<std::byte>(patterns[i] >> shift);
    }
  }
  return bytes;
}

inline std::vector<std::uint64_t> DecodeElements(ArrayFormat format, ByteOrder order,
                                                 std::span<const std::byte> bytes) {
  const std::size_t size = ElementSize(format);
  std::vector<std::uint64_t> patterns(bytes.size() / size);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      const std::size_t shift = 8 * (order == ByteOrder::kBig ? size - 1 - j : j);
      patterns[i] |= std::to_integer<std::uint64_t>(bytes[i * size + j]) << shift;
    }
  }
  return patterns;
}

// "0x3FF0000000000000" or "0x3F800000", by the format's size.
inline std::string ElementHex(ArrayFormat format, std::uint64_t pattern) {
  char text[24];
  if (ElementSize(format) == 8) {
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(pattern));
  } else {
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(pattern & 0xFFFFFFFF));
  }
  return text;
}

// One working value loaded from the source and read as the target: what truncation means.
inline std::uint64_t WorkingValueRecode(ArrayFormat from, ArrayFormat to, std::uint64_t p) {
  CExtReal value;
  switch (from) {
    case ArrayFormat::kBinary64:
      value.SetDouble(std::bit_cast<double>(p));
      break;
    case ArrayFormat::kBinary32:
      value.SetSingle(std::bit_cast<float>(static_cast<std::uint32_t>(p)));
      break;
    case ArrayFormat::kHfpLong:
      value.SetHfp64(p);
      break;
    case ArrayFormat::kHfpShort:
    default:  // the working value reads only the dialog's formats
      value.SetHfp32(static_cast<std::uint32_t>(p));
      break;
  }
  switch (to) {
    case ArrayFormat::kBinary64:
      return std::bit_cast<std::uint64_t>(value.GetDouble());
    case ArrayFormat::kBinary32:
      return std::bit_cast<std::uint32_t>(value.GetSingle());
    case ArrayFormat::kHfpLong:
      return value.GetHfp64();
    case ArrayFormat::kHfpShort:
    default:  // the others are not the dialog's
      break;
  }
  return value.GetHfp32();
}

}  // namespace kelvarin
