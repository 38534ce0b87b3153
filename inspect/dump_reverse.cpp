// Lines of dump, or plain decimal or pattern lines, written back as the binary elements.
#include <string_view>
#include <vector>

#include <kelvarin/decimal_text.h>
#include <kelvarin/line_reader.h>
#include "codec.h"
#include "dump.h"
#include "exact_text.h"

namespace kelvarin {

namespace {

// Rebuilds binary elements from text, one line at a time. DumpReverse hands each line to
// ReadElementLine, which tries the hexadecimal readings first and the exact decimal reading last;
// the resulting image is laid out in the wanted byte order and gathered for larger writes. The
// words of a line are views into it, so they hold only while the line is unchanged. A line that no
// reading accepts ends the run, after the elements before it are written.
constexpr std::size_t kWriteBytes = std::size_t{1} << 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Word {
  std::size_t begin;  // in the line
  std::string_view text;
};

std::vector<Word> WordsOf(const std::string& line) {
  std::vector<Word> words;
  for (std::size_t at = 0; at < line.size();) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    words.push_back({begin, std::string_view(line).substr(begin, at - begin)});
  }
  return words;
}

// The pattern that hexadecimal digits spell, if they are exactly the format's: 0x and blanks
// between the digits allowed.
std::optional<ElementImage> PatternOf(ArrayFormat format, std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  ElementImage image = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (IsBlank(c)) continue;
    const int value = HexValue(c);
    // Stopping at the first digit too many keeps leading digits from being shifted out of the
    // image.
    if (value < 0 || ++digits > PatternDigits(format)) return std::nullopt;
    image = image << 4 | static_cast<unsigned>(value);
  }
  // Too few digits are refused as well, rather than filled up with zeros, which leaves a short
  // number to the decimal reading.
  if (digits != PatternDigits(format)) return std::nullopt;
  return image;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// A line of dump's text: an index, an offset, then the pattern's words.
std::optional<ElementImage> DumpTextPattern(ArrayFormat format, const std::vector<Word>& words) {
  // Rounds up to whole words of four digits: 16 digits make 4 words, 2 digits make 1.
  const std::size_t groups = (PatternDigits(format) + 3) / 4;
  if (words.size() < 2 + groups || !AllDigits(words[0].text) || !AllDigits(words[1].text)) {
    return std::nullopt;
  }
  const Word& first = words[2];
  const Word& last = words[1 + groups];
  // Spans the words and the blanks between them: a first word at 14 and a last one at 29 with 4
  // characters give 19, and PatternOf skips the blanks.
  const std::size_t length = last.begin + last.text.size() - first.begin;
  // The words of the pattern themselves, not a number that follows them.
  for (std::size_t i = 2; i < 2 + groups; ++i) {
    // A digit count that is no multiple of four puts its odd digits in the first word: 6 digits
    // would be 2, then 4.
    const std::size_t expected =
        i == 2 && PatternDigits(format) % 4 != 0 ? PatternDigits(format) % 4 : 4;
    if (words[i].text.size() != expected) return std::nullopt;
  }
  return PatternOf(format, std::string_view(first.text.data(), length));
}

// The pattern of one of dump's JSON lines.
std::optional<ElementImage> DumpJsonPattern(ArrayFormat format, const std::string& line) {
  const std::string key = "\"pattern\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t open = line.find('"', at + key.size());
  // Without the test, open + 1 would wrap to 0 when no quote was found, and the search would start
  // again at the front of the line.
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return PatternOf(format, std::string_view(line).substr(open + 1, close - open - 1));
}

}  // namespace

LineRead ReadElementLine(const ReverseSpec& spec, const std::string& line) {
  LineRead read;
  const std::vector<Word> words = WordsOf(line);
  if (words.empty()) return read;
  read.kind = LineRead::Kind::kElement;
  std::optional<ElementImage> pattern;
  // A line that begins as JSON gives its pattern or is bad; it does not fall through to the other
  // readings.
  if (words[0].text.front() == '{') {
    pattern = DumpJsonPattern(spec.format, line);
    if (!pattern) {
      read.kind = LineRead::Kind::kBad;
      read.column = words[0].begin + 1;
      read.problem = "expected a \"pattern\" of " + std::to_string(PatternDigits(spec.format)) +
                     " hexadecimal digits";
      return read;
    }
  }
  if (!pattern) pattern = DumpTextPattern(spec.format, words);
  // This comes before the decimal reading, so for a format of 8 digits 12345678 is a pattern,
  // while 1234567 is a number.
  if (!pattern) pattern = PatternOf(spec.format, line);
  if (pattern) {
    read.image = *pattern;
    return read;
  }
  // Decimal text, read exactly and rounded once to the format.
  const recode::Direction direction = spec.rounding == Rounding::kNearest
                                          ? recode::Direction::kNearestEven
                                          : recode::Direction::kTowardZero;
  if (const std::optional<WrittenPattern> written =
          WriteText(FormatOf(spec.format), line, direction)) {
    read.image = written->image;
    return read;
  }
  // Where the number ends, as the decimal reading takes it, or where none begins.
  const DecimalRead decimal = ReadDecimal(line);
  // If the number in "1.5 abc" ends at 3, the blank is passed and the column told is 5. When
  // nothing but blanks follows the number, WriteText refused the number itself, and the message
  // speaks of its digits.
  std::size_t rest = decimal.read ? decimal.span.end : words[0].begin;
  while (decimal.read && rest < line.size() && IsBlank(line[rest])) ++rest;
  read.kind = LineRead::Kind::kBad;
  read.column = rest + 1;
  read.problem = decimal.read && rest < line.size() ? "unexpected text after the number"
                 : decimal.read
                     ? "more significant digits than can be read exactly"
                     : "expected a decimal number, or a pattern of " +
                           std::to_string(PatternDigits(spec.format)) + " hexadecimal digits";
  return read;
}

ReverseEnd DumpReverse(const ReverseSpec& spec, ByteSource& in, ByteSink& out) {
  ReverseEnd end;
  LineReader reader(in, kMaxReverseLine);
  std::string line;
  std::string output;
  unsigned char bytes[kMaxElementSize];
  const std::size_t size = ElementSize(spec.format);
  const auto flush = [&]() {
    if (!out.Write(output)) return false;
    output.clear();
    return true;
  };
  for (LineReader::Line got; (got = reader.Next(line)) != LineReader::Line::kEnd;) {
    // Blank lines count here though they give no element, so the number told matches the lines of
    // the input.
    ++end.line;
    LineRead read;
    if (got == LineReader::Line::kTooLong) {
      read.kind = LineRead::Kind::kBad;
      read.problem = "longer than " + std::to_string(kMaxReverseLine) + " bytes";
    } else {
      read = ReadElementLine(spec, line);
    }
    if (read.kind == LineRead::Kind::kBad) {
      // The elements before it are written: nothing is lost before the line named.
      end.outcome = flush() ? ReverseOutcome::kBadLine : ReverseOutcome::kWriteFailed;
      end.column = read.column;
      end.problem = read.problem;
      return end;
    }
    if (read.kind == LineRead::Kind::kBlank) continue;
    BytesOf(spec.format, spec.order, read.image, bytes);
    output.append(reinterpret_cast<const char*>(bytes), size);
    ++end.elements;
    // Tested after each element: with 4-byte elements a write comes after every 16384 of them.
    if (output.size() >= kWriteBytes && !flush()) {
      end.outcome = ReverseOutcome::kWriteFailed;
      return end;
    }
  }
  // The end of the loop does not tell a failed read from the end of the input, so the source is
  // asked, once the elements already read are written.
  if (!flush()) {
    end.outcome = ReverseOutcome::kWriteFailed;
  } else if (in.Failed()) {
    end.outcome = ReverseOutcome::kReadFailed;
  }
  return end;
}

}  // namespace kelvarin
