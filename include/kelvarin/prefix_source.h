// A source whose first bytes have been looked at before the run: they are read at once, kept,
// and given again before the rest of the input.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <kelvarin/byte_stream.h>

namespace kelvarin {

class PrefixSource final : public ByteSource {
 public:
  // Reads up to `bytes` bytes of `in` (fewer only at its end or on a failure).
  PrefixSource(ByteSource& in, std::size_t bytes);

  // The first bytes of the input, for a look before the run.
  std::span<const std::byte> Prefix() const { return m_prefix; }
  std::size_t Read(char* buffer, std::size_t size) override;
  std::optional<std::uint64_t> Size() const override { return m_in.Size(); }

 private:
  ByteSource& m_in;
  std::vector<std::byte> m_prefix;
  std::size_t m_given = 0;  // of the prefix
};

}  // namespace kelvarin
