// Lines of an input, each without its line end: LF, CR LF or a lone CR.
#include <kelvarin/line_reader.h>

#include <cstring>

namespace kelvarin {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// The first CR or LF from `start`, or `end`.
const char* LineEnd(const char* start, const char* end) {
  const auto* lf =
      static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
  const char* stop = lf ? lf : end;
  const auto* cr =
      static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(stop - start)));
  return cr ? cr : stop;
}

}  // namespace

LineReader::LineReader(ByteSource& in, std::size_t maxLineBytes)
    : m_in(in),
      m_maxLineBytes(maxLineBytes),
      m_buffer(std::make_unique_for_overwrite<char[]>(kChunk)) {}

LineReader::Line LineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  bool tooLong = false;
  const char* const buffer = m_buffer.get();
  for (;;) {
    if (m_pos == m_len && !Fill()) break;
    if (m_skipLf) {
      m_skipLf = false;
      if (buffer[m_pos] == '\n' && ++m_pos == m_len) continue;
    }
    any = true;
    const char* start = buffer + m_pos;
    const char* end = LineEnd(start, buffer + m_len);
    const auto length = static_cast<std::size_t>(end - start);
    if (!tooLong && line.size() + length <= m_maxLineBytes) {
      line.append(start, length);
    } else {
      tooLong = true;
      line.clear();
    }
    m_pos = static_cast<std::size_t>(end - buffer);
    if (m_pos < m_len) {
      m_skipLf = buffer[m_pos++] == '\r';
      break;
    }
  }
  if (!any) return Line::kEnd;
  return tooLong ? Line::kTooLong : Line::kLine;
}

bool LineReader::Fill() {
  m_len = m_in.Read(m_buffer.get(), kChunk);
  m_pos = 0;
  return m_len > 0;
}

}  // namespace kelvarin
