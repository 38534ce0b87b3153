// A binary file's elements one a line, read and written in pieces of bounded size.
#include "dump.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvarin {

namespace {

// Turns raw bytes into one line for each element in bounded memory. Dump first reads past the
// bytes before the offset, then gathers input byte by byte into a one-element buffer, so an
// element may be split between reads. DumpLine words each full element, and the lines collect in a
// string that is written when large enough and once more at the end. The read position carries
// over from the skipping to the reading, as the printed offsets are computed from it.
constexpr std::size_t kReadBytes = std::size_t{1} << 16;
constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
// Widths for an input of unknown length (a pipe): an index and an offset of most files.
constexpr std::size_t kUnknownIndexWidth = 9;
constexpr std::size_t kUnknownOffsetWidth = 10;

std::size_t Digits(std::uint64_t value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// Text wider than the column is kept whole; the test before the subtraction keeps the unsigned pad
// from wrapping round.
void Padded(std::string& line, const std::string& text, std::size_t width, bool right) {
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (right) line.append(pad, ' ');
  line += text;
  if (!right) line.append(pad, ' ');
}

}  // namespace

std::string DumpLine(const DumpSpec& spec, std::uint64_t index, std::uint64_t offset,
                     const unsigned char* bytes, std::optional<std::uint64_t> total) {
  const ElementText element = DescribeElement(spec.format, spec.order, bytes);
  const char* kind = ElementClassName(element.kind);
  std::string line;
  if (spec.json) {
    // DumpJsonPattern looks for this exact spelling of the pattern key, with no blank before the
    // colon.
    line = "{\"index\": " + std::to_string(index) + ", \"offset\": " + std::to_string(offset) +
           ", \"pattern\": \"" + element.pattern + "\", \"value\": \"" + element.value +
           "\", \"class\": \"" + kind + "\"";
    if (element.payload) line += ", \"payload\": \"" + *element.payload + "\"";
    return line + "}";
  }
  const std::size_t size = ElementSize(spec.format);
  // The width of the last index: 1000 bytes from offset 0 in elements of 8 give 124, so 3 columns.
  // The test keeps the subtractions from going below zero when there is at most one element.
  const std::size_t indexWidth =
      total ? Digits(*total > spec.offset + size ? (*total - spec.offset) / size - 1 : 0)
            : kUnknownIndexWidth;
  const std::size_t offsetWidth = total ? Digits(*total) : kUnknownOffsetWidth;
  Padded(line, std::to_string(index), indexWidth, true);
  line += "  ";
  Padded(line, std::to_string(offset), offsetWidth, true);
  line += "  " + element.pattern + "  ";
  Padded(line, element.value, LongestValueText(spec.format), false);
  line += "  ";
  line += kind;
  if (element.payload) line += " payload " + *element.payload;
  return line;
}

DumpEnd Dump(const DumpSpec& spec, ByteSource& in, ByteSink& out) {
  DumpEnd end;
  const std::optional<std::uint64_t> total = in.Size();
  const std::size_t size = ElementSize(spec.format);
  const auto buffer = std::make_unique<char[]>(kReadBytes);
  std::uint64_t position = 0;  // bytes of the input read
  // The offset's bytes are read and dropped: a pipe cannot seek.
  while (position < spec.offset) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadBytes, spec.offset - position));
    const std::size_t got = in.Read(buffer.get(), want);
    if (got == 0) {
      end.outcome = in.Failed() ? DumpOutcome::kReadFailed : DumpOutcome::kBeforeOffset;
      end.offset = position;
      return end;
    }
    position += got;
  }
  std::string output;
  unsigned char element[kMaxElementSize];
  std::size_t held = 0;  // bytes of the element begun
  const auto flush = [&]() {
    if (!out.Write(output)) return false;
    output.clear();
    return true;
  };
  while (!spec.count || end.elements < *spec.count) {
    const std::size_t got = in.Read(buffer.get(), kReadBytes);
    if (got == 0) break;
    for (std::size_t at = 0; at < got && (!spec.count || end.elements < *spec.count); ++at) {
      element[held++] = static_cast<unsigned char>(buffer[at]);
      if (held < size) continue;
      held = 0;
      // The offset of the element's first byte, which may lie in an earlier read: with 5 bytes
      // read before this piece, an 8-byte element ends at 2, and 5 + 2 + 1 - 8 gives 0.
      output += DumpLine(spec, end.elements, position + at + 1 - size, element, total);
      output += '\n';
      ++end.elements;
    }
    position += got;
    if (output.size() >= kWriteBytes && !flush()) {
      end.outcome = DumpOutcome::kWriteFailed;
      return end;
    }
  }
  // Lines finished before a failed read still go out, and a write failure is told ahead of a read
  // failure.
  if (!flush()) {
    end.outcome = DumpOutcome::kWriteFailed;
    return end;
  }
  if (in.Failed()) {
    end.outcome = DumpOutcome::kReadFailed;
  } else if (held > 0 && !(spec.count && end.elements >= *spec.count)) {
    // With 8-byte elements and 20 bytes after the offset, two lines are written and 4 bytes trail.
    end.outcome = DumpOutcome::kPartialElement;
    end.trailingBytes = held;
  }
  end.offset = spec.offset + end.elements * size;
  return end;
}

}  // namespace kelvarin
