// A source that gives all of its input but the last bytes, which it keeps: the trailer stanzas
// that follow the traces, found without knowing the input's size.
#pragma once

#include <cstdint>
#include <string>

#include <kelvarin/byte_stream.h>

namespace kelvarin::segy {

class HoldBack final : public ByteSource {
 public:
  HoldBack(ByteSource& in, std::uint64_t hold) : m_in(in), m_hold(hold) {}

  std::size_t Read(char* buffer, std::size_t size) override;
  std::optional<std::uint64_t> Size() const override;
  // After the end: the bytes kept, fewer than asked for when the input was shorter.
  const std::string& Held() const { return m_held; }

 private:
  ByteSource& m_in;
  std::uint64_t m_hold;
  std::string m_held;  // read from `m_in`, not yet given
};

}  // namespace kelvarin::segy
