// A source that gives all of its input but the last bytes, which it keeps.
#include "hold_back.h"

#include <algorithm>
#include <cstring>

namespace kelvarin::segy {

std::size_t HoldBack::Read(char* buffer, std::size_t size) {
  if (m_hold == 0) {
    const std::size_t got = m_in.Read(buffer, size);
    if (m_in.Failed()) SetError(m_in.Error());
    return got;
  }
  for (;;) {
    // The bytes kept come first; what is read lands after them in the caller's buffer's place.
    const std::size_t got = m_in.Read(buffer, size);
    if (m_in.Failed()) {
      SetError(m_in.Error());
      return 0;
    }
    if (got == 0) return 0;
    m_held.append(buffer, got);
    if (m_held.size() <= m_hold) continue;
    const std::size_t give = std::min<std::size_t>(m_held.size() - m_hold, size);
    std::memcpy(buffer, m_held.data(), give);
    m_held.erase(0, give);
    return give;
  }
}

std::optional<std::uint64_t> HoldBack::Size() const {
  const std::optional<std::uint64_t> size = m_in.Size();
  if (!size) return std::nullopt;
  return *size > m_hold ? *size - m_hold : 0;
}

}  // namespace kelvarin::segy
