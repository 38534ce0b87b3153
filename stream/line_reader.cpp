// Lines of an input, each without its line end: LF, CR LF or a lone CR.
#include <kelvarin/line_reader.h>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvarin {

namespace {

constexpr std::size_t kChunk = 1 << 16;

#ifdef __SSE2__
// Bytes after the chunk that the search may read and ignore: one vector less one.
constexpr std::size_t kPadding = sizeof(__m128i) - 1;

// The first CR or LF from `start`, or `end`: both looked for at once, a vector at a time, since
// most lines are shorter than two vectors and a call of memchr for each costs more than the line.
const char* LineEnd(const char* start, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (const char* p = start; p < end; p += sizeof(__m128i)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
    if (found != 0) return std::min(p + std::countr_zero(found), end);
  }
  return end;
}
#else
constexpr std::size_t kPadding = 0;

// The first CR or LF from `start`, or `end`.
const char* LineEnd(const char* start, const char* end) {
  const auto* lf =
      static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
  const char* stop = lf ? lf : end;
  const auto* cr =
      static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(stop - start)));
  return cr ? cr : stop;
}
#endif

}  // namespace

LineReader::LineReader(ByteSource& in, std::size_t maxLineBytes)
    : m_in(in),
      m_maxLineBytes(maxLineBytes),
      m_buffer(std::make_unique<char[]>(kChunk + kPadding)) {}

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
