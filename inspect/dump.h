// A binary file's elements one a line (index, byte offset, pattern, value, class), as aligned
// text or JSON, and such lines, or plain decimal or pattern lines, written back as elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <kelvarin/byte_stream.h>
#include <kelvarin/formats.h>
#include <kelvarin/recode.h>
#include "element_text.h"

namespace kelvarin {

struct DumpSpec {
  ArrayFormat format = ArrayFormat::kBinary64;
  ByteOrder order = ByteOrder::kLittle;
  std::uint64_t offset = 0;            // bytes passed over first
  std::optional<std::uint64_t> count;  // elements written at most
  bool json = false;                   // one JSON object a line
};

enum class DumpOutcome : std::uint8_t {
  kDone,
  kReadFailed,
  kWriteFailed,
  kBeforeOffset,    // the input ends before the offset
  kPartialElement,  // the input ends inside an element: `trailingBytes` of it
};

struct DumpEnd {
  DumpOutcome outcome = DumpOutcome::kDone;
  std::uint64_t elements = 0;  // lines written
  std::uint64_t offset = 0;    // where the input ended, or where the trailing bytes begin
  std::uint64_t trailingBytes = 0;
};

// One line of text, without its line end: its columns aligned for the format and for an input of
// `total` bytes (none when it is not known).
std::string DumpLine(const DumpSpec& spec, std::uint64_t index, std::uint64_t offset,
                     const unsigned char* bytes, std::optional<std::uint64_t> total);

// Reads the elements in bounded memory and writes a line for each.
DumpEnd Dump(const DumpSpec& spec, ByteSource& in, ByteSink& out);

struct ReverseSpec {
  ArrayFormat format = ArrayFormat::kBinary64;
  ByteOrder order = ByteOrder::kLittle;
  Rounding rounding = Rounding::kNearest;  // of decimal text
};

enum class ReverseOutcome : std::uint8_t { kDone, kReadFailed, kWriteFailed, kBadLine };

struct ReverseEnd {
  ReverseOutcome outcome = ReverseOutcome::kDone;
  std::uint64_t elements = 0;  // written before the end
  std::uint64_t line = 0;      // kBadLine: its number, from 1
  std::size_t column = 0;      // from 1; 0 for the whole line
  std::string problem;         // what was expected there
};

// The longest line read; a longer one is a bad line.
constexpr std::size_t kMaxReverseLine = std::size_t{1} << 20;

// What one line stands for: a line of dump (text or JSON: its pattern is taken), the pattern's
// hexadecimal digits alone (in words or together, 0x before them allowed), or decimal text
// read exactly and rounded once to the format; a blank line stands for nothing.
struct LineRead {
  enum class Kind : std::uint8_t { kElement, kBlank, kBad };
  Kind kind = Kind::kBlank;
  ElementImage image = 0;
  std::size_t column = 0;  // kBad: where, from 1
  std::string problem;     // kBad: what was expected there
};
LineRead ReadElementLine(const ReverseSpec& spec, const std::string& line);

// Reads lines and writes the element of each, stopping at the first line that is none.
ReverseEnd DumpReverse(const ReverseSpec& spec, ByteSource& in, ByteSink& out);

}  // namespace kelvarin
