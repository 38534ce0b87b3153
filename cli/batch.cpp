// Batch mode: one input text per line of standard input, one result line per input line.
#include "batch.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "input_conversion.h"
#include "messages.h"

namespace kelvarin::cli {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// Lines of the input, each without its line end: LF, CR LF or a lone CR.
class LineReader {
 public:
  explicit LineReader(ByteReader& in) : m_in(in) {}

  enum class Line { kLine, kTooLong, kEnd };

  // A last line without a line end still counts as a line. A line longer than kMaxLineBytes is
  // kTooLong; its bytes are passed over up to its end.
  Line Next(std::string& line) {
    line.clear();
    bool any = false;
    bool tooLong = false;
    for (;;) {
      if (m_pos == m_len && !Fill()) break;
      if (m_skipLf) {
        m_skipLf = false;
        if (m_buffer[m_pos] == '\n' && ++m_pos == m_len) continue;
      }
      any = true;
      const char* start = m_buffer + m_pos;
      const char* end = LineEnd(start, m_buffer + m_len);
      const auto length = static_cast<std::size_t>(end - start);
      if (!tooLong && line.size() + length <= kMaxLineBytes) {
        line.append(start, length);
      } else {
        tooLong = true;
        line.clear();
      }
      m_pos = static_cast<std::size_t>(end - m_buffer);
      if (m_pos < m_len) {
        m_skipLf = m_buffer[m_pos++] == '\r';
        break;
      }
    }
    if (!any) return Line::kEnd;
    return tooLong ? Line::kTooLong : Line::kLine;
  }

 private:
  // The first CR or LF from `start`, or `end`.
  static const char* LineEnd(const char* start, const char* end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
    const char* stop = lf ? lf : end;
    const auto* cr =
        static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(stop - start)));
    return cr ? cr : stop;
  }

  bool Fill() {
    m_len = m_in.Read(m_buffer, kChunk);
    m_pos = 0;
    return m_len > 0;
  }

  ByteReader& m_in;
  char m_buffer[kChunk];
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
  bool m_skipLf = false;  // the last line ended with a CR: an LF next belongs to it
};

std::string LineMessage(unsigned long number, const std::string& message) {
  return "line " + std::to_string(number) + ", " + message;
}

}  // namespace

int RunBatch(const CliRequest& request, ByteReader& in, ByteWriter& out) {
  auto reader = std::make_unique<LineReader>(in);
  FormState form = request.form;
  const ResultStyle style = request.json ? ResultStyle::kJson : ResultStyle::kTabbed;
  std::string output;
  int status = 0;
  try {
    unsigned long number = 0;
    for (LineReader::Line got; (got = reader->Next(form.m_strInput)) != LineReader::Line::kEnd;) {
      ++number;
      if (got == LineReader::Line::kTooLong) {
        const std::string problem = "longer than " + std::to_string(kMaxLineBytes) + " bytes";
        Complain("line " + std::to_string(number) + ": " + problem + "; not converted");
        if (request.json) AppendErrorRecord(output, "line " + problem, number, 0);
        status = 1;
      } else {
        const ConvertedInput converted = ConvertInput(request, form, style, output);
        if (converted.outcome == InputOutcome::kRejected) {
          Complain(LineMessage(number, "column " + std::to_string(converted.check.column) + ": " +
                                           converted.check.reason));
          if (request.json) {
            AppendErrorRecord(output, converted.check.reason, number, converted.check.column);
          }
          status = 1;
        } else if (converted.outcome == InputOutcome::kEmpty && request.json) {
          AppendEmptyRecord(output);  // one output line for each input line
        }
      }
      output += '\n';
      if (output.size() >= kChunk) {
        if (!out.Write(output)) return 1;  // a reader that went away wants nothing more
        output.clear();
      }
    }
  } catch (const std::bad_alloc&) {
    out.Write(output);  // what was converted before is kept
    Complain("out of memory");
    return 1;
  }
  if (!out.Write(output)) return 1;
  if (in.Failed()) {
    Complain(in.Error());
    status = 1;
  }
  return status;
}

}  // namespace kelvarin::cli
