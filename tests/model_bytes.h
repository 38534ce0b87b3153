// Elements in memory as the reference model lays them out, for the engine's tests of every
// format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kelvarin/formats.h>
#include "reference_formats.h"

namespace kelvarin {

inline std::vector<std::byte> ModelBytes(const reference::Definition& d, ByteOrder order,
                                         const std::vector<reference::Uint128>& patterns) {
  std::vector<std::byte> bytes(patterns.size() * static_cast<std::size_t>(d.bytes));
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    reference::PatternToBytes(
        d, order == ByteOrder::kBig, patterns[i],
        reinterpret_cast<std::uint8_t*>(bytes.data()) + i * static_cast<std::size_t>(d.bytes));
  }
  return bytes;
}

}  // namespace kelvarin
