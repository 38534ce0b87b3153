// A source whose first bytes are read at once, kept, and given again before the rest.
#include <kelvarin/prefix_source.h>

#include <algorithm>
#include <cstring>

namespace kelvarin {

PrefixSource::PrefixSource(ByteSource& in, std::size_t bytes) : m_in(in), m_prefix(bytes) {
  std::size_t filled = 0;
  while (filled < bytes) {
    const std::size_t got =
        m_in.Read(reinterpret_cast<char*>(m_prefix.data()) + filled, bytes - filled);
    if (got == 0) break;
    filled += got;
  }
  m_prefix.resize(filled);
  if (m_in.Failed()) SetError(m_in.Error());
}

std::size_t PrefixSource::Read(char* buffer, std::size_t size) {
  if (Failed()) return 0;
  if (m_given < m_prefix.size()) {
    const std::size_t give = std::min(size, m_prefix.size() - m_given);
    std::memcpy(buffer, m_prefix.data() + m_given, give);
    m_given += give;
    return give;
  }
  const std::size_t got = m_in.Read(buffer, size);
  if (m_in.Failed()) SetError(m_in.Error());
  return got;
}

}  // namespace kelvarin
