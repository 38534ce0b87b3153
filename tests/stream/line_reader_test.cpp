// The lines of an input: each line end, a last line without one, lines over the most, and line
// ends that a read splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <kelvarin/line_reader.h>

namespace kelvarin {
namespace {

// Hands out the input a few bytes at a time, as a pipe may.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string bytes, std::size_t piece) : m_bytes(std::move(bytes)), m_piece(piece) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min({size, m_piece, m_bytes.size() - m_at});
    m_bytes.copy(buffer, got, m_at);
    m_at += got;
    return got;
  }

 private:
  std::string m_bytes;
  std::size_t m_piece;
  std::size_t m_at = 0;
};

// What Next gives for each line: the line, or "<too long>".
std::vector<std::string> LinesOf(const std::string& input, std::size_t piece, std::size_t most) {
  PieceSource in(input, piece);
  LineReader reader(in, most);
  std::vector<std::string> lines;
  std::string line;
  for (LineReader::Line got; (got = reader.Next(line)) != LineReader::Line::kEnd;) {
    lines.push_back(got == LineReader::Line::kTooLong ? "<too long>" : line);
  }
  return lines;
}

struct LinesCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

const LinesCase kLinesCases[] = {
    {"Empty", "", {}},
    {"LineEnds", "lf\ncrlf\r\ncr\rlast", {"lf", "crlf", "cr", "last"}},
    {"EmptyLines", "\n\r\n\r\r\n", {"", "", "", ""}},
    {"LastLineEnded", "a\n", {"a"}},
    {"TooLong", "12345678\n123456789\nok", {"12345678", "<too long>", "ok"}},
    {"TooLongLast", "ok\r\n1234567890", {"ok", "<too long>"}},
};

void PrintTo(const LinesCase& c, std::ostream* os) {
  *os << c.name;
}

class Lines : public testing::TestWithParam<LinesCase> {};

// Each input read whole, and a byte at a time so that every CR LF is split.
TEST_P(Lines, WholeAndInPieces) {
  const LinesCase& c = GetParam();
  for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}}) {
    EXPECT_EQ(LinesOf(c.input, piece, 8), c.lines) << "read " << piece << " bytes at a time";
  }
}

INSTANTIATE_TEST_SUITE_P(LineReader, Lines, testing::ValuesIn(kLinesCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A CR at the end of the reader's buffer of 64 KiB, its LF at the start of the next.
TEST(LineReader, LineEndAcrossTheBuffer) {
  const std::string first((std::size_t{1} << 16) - 1, 'x');
  const std::vector<std::string> lines = LinesOf(first + "\r\nnext", 1 << 20, 1 << 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], "next");
}

}  // namespace
}  // namespace kelvarin
