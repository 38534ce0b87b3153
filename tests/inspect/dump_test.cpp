// dump's elements in words against the reference model: the class of each pattern, and a value
// text that lies nearer the pattern's value than either neighbour's, so that it reads back; the
// lines of dump and their reverse; a trailing partial element; every pattern back from its line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dump.h"
#include "element_text.h"
#include "exact_decimal.h"
#include "number_text.h"
#include "patterns/item_random.h"
#include "patterns/patterns.h"
#include "reference_formats.h"

namespace kelvarin {
namespace {

using reference::Number;

const reference::Definition& DefinitionOf(const Format& format) {
  return *reference::DefinitionNamed(format.name);
}

// Through the hexadecimal digits, which GCC's checks at -O2 with the sanitizers accept of
// cpp_int, where its shifts of a fresh number warn of uninitialized limbs.
ExactNumber ExactOf(const Number& number) {
  std::string digits;
  reference::Uint128 x = number.significand;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[static_cast<unsigned>(x & 15)]);
    x >>= 4;
  } while (x != 0);
  return ExactNumber::Dyadic(number.negative, ExactNumber::Integer("0x" + digits), number.exponent);
}

// The class the format's definition gives a pattern, as the reference model reads it.
ElementClass ExpectedClass(const Format& format, reference::Uint128 pattern) {
  const reference::Read read = reference::ReadPattern(DefinitionOf(format), pattern);
  switch (read.value.kind) {
    case Number::Kind::kZero:
      return read.notes.characteristicZero || read.notes.dirtyZero ? ElementClass::kDirtyZero
                                                                   : ElementClass::kZero;
    case Number::Kind::kInfinity:
      return ElementClass::kInfinity;
    case Number::Kind::kNaN:
      if (read.notes.invalidX87) return ElementClass::kInvalidX87;
      if (read.notes.reservedOperand) return ElementClass::kReservedOperand;
      return (read.value.nan & reference::kQuietNan) != 0 ? ElementClass::kQuietNan
                                                          : ElementClass::kSignallingNan;
    case Number::Kind::kFinite:
      break;
  }
  if (read.notes.unnormalized) return ElementClass::kUnnormalized;
  // Below the normal range: an exponent field of 0 and a significand without its leading 1 (x87
  // stores it, at the top of its 64-bit significand). VAX has none, nor System/360.
  const int leadingBit = format.fractionBits;
  const int exponentAt = leadingBit + (format.family == FormatFamily::kX87 ? 1 : 0);
  const bool noExponent = (pattern >> exponentAt & ((1u << format.exponentBits) - 1)) == 0;
  const bool leadingOne = format.family == FormatFamily::kX87 && (pattern >> leadingBit & 1) != 0;
  const bool hasSubnormals =
      format.family == FormatFamily::kIeee || format.family == FormatFamily::kX87;
  if (hasSubnormals && noExponent && !leadingOne) return ElementClass::kSubnormal;
  return ElementClass::kNormal;
}

// The value text is nearer the pattern's value than either neighbouring pattern's (those of the
// same sign that are finite numbers), or halfway and the pattern even, so that rounding to
// nearest with ties to even takes it back.
void ExpectReadsBack(const Format& format, reference::Uint128 pattern, const std::string& text) {
  const reference::Definition& definition = DefinitionOf(format);
  const Number value = reference::ReadPattern(definition, pattern).value;
  const NumberText read = ValueOfNumberText(text);
  ASSERT_TRUE(read.exact) << text;
  const ExactNumber difference = (*read.exact - ExactOf(value)).Abs();
  const reference::Uint128 largest = reference::LargestPattern(definition);
  const reference::Uint128 sign = reference::Uint128{1}
                                  << (format.exponentBits + format.fractionBits);
  const reference::Uint128 magnitude = pattern & (sign - 1);
  for (const int step : {-1, 1}) {
    if ((step < 0 && magnitude == 0) || (step > 0 && magnitude >= largest)) continue;
    const Number neighbour =
        reference::ReadPattern(definition, step > 0 ? pattern + 1 : pattern - 1).value;
    if (neighbour.kind != Number::Kind::kFinite) continue;
    const ExactNumber fromNeighbour = (*read.exact - ExactOf(neighbour)).Abs();
    // Halfway, ties go to the even pattern.
    const int nearer = Compare(difference, fromNeighbour);
    EXPECT_TRUE(nearer < 0 || (nearer == 0 && (pattern & 1) == 0))
        << format.name << " " << PatternText(format.id, pattern) << ": " << text;
  }
}

// Some of a format's edges, spread over all of them: the exact texts of the wide formats take
// their time.
std::vector<std::uint64_t> SomeEdges(ArrayFormat format, std::size_t most) {
  const std::vector<std::uint64_t>& edges = patterns::Edges(format);
  std::vector<std::uint64_t> some;
  const std::size_t step = edges.size() / most + 1;
  for (std::size_t i = 0; i < edges.size(); i += step) some.push_back(edges[i]);
  return some;
}

TEST(DescribeElement, ClassesAndValuesAgainstTheModel) {
  for (const Format& format : kFormats) {
    std::vector<std::uint64_t> cases = SomeEdges(format.id, 200);
    ItemRandom rng(11, static_cast<std::uint64_t>(format.id), 0);
    for (int i = 0; i < 100; ++i) cases.push_back(patterns::RandomPattern(format.id, rng));
    for (const std::uint64_t pattern : cases) {
      unsigned char bytes[kMaxElementSize];
      BytesOf(format.id, ByteOrder::kBig, pattern, bytes);
      const ElementText element = DescribeElement(format.id, ByteOrder::kBig, bytes);
      const ElementClass expected = ExpectedClass(format, pattern);
      EXPECT_EQ(ElementClassName(element.kind), std::string(ElementClassName(expected)))
          << format.name << " " << element.pattern;
      if (expected == ElementClass::kNormal || expected == ElementClass::kSubnormal ||
          expected == ElementClass::kUnnormalized) {
        ExpectReadsBack(format, pattern, element.value);
      }
    }
  }
}

// What sniff reads of a normal number: its magnitude and whether it is whole, as the model
// reads the pattern; small enough for a fraction beside it below 2^(precision - 1).
TEST(ShapeOf, MagnitudeAndWholeAgainstTheModel) {
  for (const Format& format : kFormats) {
    std::vector<std::uint64_t> cases = SomeEdges(format.id, 200);
    ItemRandom rng(12, static_cast<std::uint64_t>(format.id), 0);
    for (int i = 0; i < 100; ++i) cases.push_back(patterns::RandomPattern(format.id, rng));
    for (const std::uint64_t pattern : cases) {
      const ElementShape shape = ShapeOf(format.id, pattern);
      if (shape.kind != ElementClass::kNormal) continue;
      const Number value = reference::ReadPattern(DefinitionOf(format), pattern).value;
      SCOPED_TRACE(std::string(format.name) + " " + PatternText(format.id, pattern));
      EXPECT_EQ(shape.magnitude,
                std::ldexp(static_cast<double>(value.significand), value.exponent));
      const bool whole =
          value.exponent >= 0 ||
          (value.exponent > -128 &&
           (value.significand & ((reference::Uint128{1} << -value.exponent) - 1)) == 0);
      EXPECT_EQ(shape.whole, whole);
    }
  }
  struct Fine {
    ArrayFormat format;
    std::uint64_t pattern;
    bool fine;
    bool whole;
  };
  const Fine cases[] = {
      {ArrayFormat::kBinary16, 0x4200, true, true},      // 3
      {ArrayFormat::kBinary16, 0x4300, true, false},     // 3.5
      {ArrayFormat::kBinary16, 0x63FF, true, false},     // 1023.5
      {ArrayFormat::kBinary16, 0x6400, false, true},     // 1024: no fraction beside it
      {ArrayFormat::kBfloat16, 0x4300, false, true},     // 128
      {ArrayFormat::kFp8E4m3, 0x50, false, true},        // 8
      {ArrayFormat::kFp8E4m3, 0x4E, true, true},         // 7
      {ArrayFormat::kFp8E5m2, 0x3C, true, true},         // 1
      {ArrayFormat::kHfpShort, 0x41100000, true, true},  // 1
  };
  for (const Fine& c : cases) {
    const ElementShape shape = ShapeOf(c.format, c.pattern);
    EXPECT_EQ(shape.fine, c.fine) << FormatName(c.format) << " " << c.pattern;
    EXPECT_EQ(shape.whole, c.whole) << FormatName(c.format) << " " << c.pattern;
  }
}

// Worked elements: the pattern as written, the value and the class.
struct Worked {
  ArrayFormat format;
  std::uint64_t pattern;
  const char* text;
  const char* value;
  const char* kind;
};
const Worked kWorked[] = {
    {ArrayFormat::kBinary64, 0x3FB999999999999A, "3FB9 9999 9999 999A", "0.1", "normal"},
    {ArrayFormat::kBinary64, 0x8000000000000000, "8000 0000 0000 0000", "-0", "zero"},
    {ArrayFormat::kBinary64, 0x0000000000000001, "0000 0000 0000 0001", "5e-324", "subnormal"},
    {ArrayFormat::kBinary64, 0xFFF0000000000000, "FFF0 0000 0000 0000", "-inf", "infinity"},
    {ArrayFormat::kBinary64, 0x7FF0000000000001, "7FF0 0000 0000 0001", "nan", "signalling-nan"},
    {ArrayFormat::kBinary32, 0x3DCCCCCD, "3DCC CCCD", "0.1", "normal"},
    {ArrayFormat::kBinary32, 0x00000001, "0000 0001", "1e-45", "subnormal"},
    {ArrayFormat::kBinary32, 0xFFC00001, "FFC0 0001", "-nan", "quiet-nan"},
    {ArrayFormat::kHfpShort, 0xC276A000, "C276 A000", "-118.625", "normal"},
    {ArrayFormat::kHfpShort, 0x40080000, "4008 0000", "0.03125", "unnormalized"},
    {ArrayFormat::kHfpShort, 0x00100000, "0010 0000", "0", "dirty-zero"},
    {ArrayFormat::kHfpShort, 0x80000000, "8000 0000", "0", "zero"},
    {ArrayFormat::kHfpLong, 0x4110000000000000, "4110 0000 0000 0000", "1", "normal"},
    {ArrayFormat::kHfpLong, 0x401999999999999A, "4019 9999 9999 999A", "0.1", "normal"},
};

TEST(DescribeElement, Worked) {
  for (const Worked& c : kWorked) {
    unsigned char bytes[kMaxElementSize];
    BytesOf(c.format, ByteOrder::kLittle, c.pattern, bytes);
    const ElementText element = DescribeElement(c.format, ByteOrder::kLittle, bytes);
    EXPECT_EQ(element.pattern, c.text);
    EXPECT_EQ(element.value, c.value) << c.text;
    EXPECT_STREQ(ElementClassName(element.kind), c.kind) << c.text;
  }
}

TEST(Dump, LinesTextAndJson) {
  const unsigned char bytes[] = {0, 0, 0x80, 0x3F, 0, 0, 0xC0, 0x7F, 1, 2};
  MemorySource in(std::as_bytes(std::span(bytes)));
  MemorySink out;
  DumpSpec spec;
  spec.format = ArrayFormat::kBinary32;
  const DumpEnd end = Dump(spec, in, out);
  EXPECT_EQ(out.Bytes(),
            "0   0  3F80 0000  1                normal\n"
            "1   4  7FC0 0000  nan              quiet-nan payload 0x000000\n");
  EXPECT_EQ(end.outcome, DumpOutcome::kPartialElement);
  EXPECT_EQ(end.elements, 2u);
  EXPECT_EQ(end.offset, 8u);
  EXPECT_EQ(end.trailingBytes, 2u);

  MemorySource again(std::as_bytes(std::span(bytes)));
  MemorySink json;
  spec.json = true;
  spec.offset = 4;
  spec.count = 1;
  EXPECT_EQ(Dump(spec, again, json).outcome, DumpOutcome::kDone);
  EXPECT_EQ(json.Bytes(),
            "{\"index\": 0, \"offset\": 4, \"pattern\": \"7FC0 0000\", \"value\": \"nan\", "
            "\"class\": \"quiet-nan\", \"payload\": \"0x000000\"}\n");
}

TEST(Dump, BeforeOffset) {
  const unsigned char bytes[] = {1, 2, 3};
  MemorySource in(std::as_bytes(std::span(bytes)));
  MemorySink out;
  DumpSpec spec;
  spec.offset = 5;
  const DumpEnd end = Dump(spec, in, out);
  EXPECT_EQ(end.outcome, DumpOutcome::kBeforeOffset);
  EXPECT_EQ(end.offset, 3u);
  EXPECT_EQ(out.Bytes(), "");
}

struct LineCase {
  ArrayFormat format;
  Rounding rounding;
  const char* line;
  LineRead::Kind kind;
  std::uint64_t image;  // kElement
  std::size_t column;   // kBad
};
constexpr auto kElement = LineRead::Kind::kElement;
constexpr auto kBad = LineRead::Kind::kBad;
constexpr auto kBlank = LineRead::Kind::kBlank;
const LineCase kLines[] = {
    {ArrayFormat::kBinary64, Rounding::kNearest, "0.1", kElement, 0x3FB999999999999A, 0},
    {ArrayFormat::kBinary64, Rounding::kNearest, "  -2.5  ", kElement, 0xC004000000000000, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "0.1", kElement, 0x3DCCCCCD, 0},
    {ArrayFormat::kBinary32, Rounding::kTruncate, "0.1", kElement, 0x3DCCCCCC, 0},
    {ArrayFormat::kHfpShort, Rounding::kNearest, "0.1", kElement, 0x4019999A, 0},
    {ArrayFormat::kHfpShort, Rounding::kTruncate, "0.1", kElement, 0x40199999, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "inf", kElement, 0x7F800000, 0},
    // Patterns: in words, together, after 0x, in lower case.
    {ArrayFormat::kBinary32, Rounding::kNearest, "3F80 0000", kElement, 0x3F800000, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "3f800000", kElement, 0x3F800000, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "0x12345678", kElement, 0x12345678, 0},
    // Eight decimal digits are a binary32 pattern; with a point they are a number.
    {ArrayFormat::kBinary32, Rounding::kNearest, "10000000", kElement, 0x10000000, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "10000000.", kElement, 0x4B189680, 0},
    // dump's own lines, in text and JSON: the pattern is taken.
    {ArrayFormat::kBinary32, Rounding::kNearest, "12  48  3DCC CCCD  0.1  normal", kElement,
     0x3DCCCCCD, 0},
    {ArrayFormat::kHfpLong, Rounding::kNearest,
     "{\"index\": 0, \"offset\": 0, \"pattern\": \"4110 0000 0000 0001\", \"value\": \"1\"}",
     kElement, 0x4110000000000001, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "", kBlank, 0, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, " \t ", kBlank, 0, 0},
    {ArrayFormat::kBinary32, Rounding::kNearest, "1.5x", kBad, 0, 4},
    {ArrayFormat::kBinary32, Rounding::kNearest, "  abc", kBad, 0, 3},
    {ArrayFormat::kBinary32, Rounding::kNearest, "3F80 000", kBad, 0, 2},
    {ArrayFormat::kBinary32, Rounding::kNearest, "{\"pattern\": \"3F80\"}", kBad, 0, 1},
};

TEST(ReadElementLine, Cases) {
  for (const LineCase& c : kLines) {
    ReverseSpec spec;
    spec.format = c.format;
    spec.rounding = c.rounding;
    const LineRead read = ReadElementLine(spec, c.line);
    EXPECT_EQ(read.kind, c.kind) << c.line;
    if (c.kind == kElement) {
      EXPECT_EQ(PatternText(c.format, read.image), PatternText(c.format, c.image)) << c.line;
    }
    if (c.kind == kBad) {
      EXPECT_EQ(read.column, c.column) << c.line << ": " << read.problem;
      EXPECT_FALSE(read.problem.empty()) << c.line;
    }
  }
}

// Every pattern comes back from its line, in text and JSON, in either byte order.
TEST(DumpReverse, EveryPatternBack) {
  for (const Format& format : kFormats) {
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      for (const bool json : {false, true}) {
        const std::vector<std::uint64_t> cases = SomeEdges(format.id, 40);
        std::string file;
        for (const std::uint64_t pattern : cases) {
          unsigned char bytes[kMaxElementSize];
          BytesOf(format.id, order, pattern, bytes);
          file.append(reinterpret_cast<const char*>(bytes), format.size);
        }
        MemorySource in(std::as_bytes(std::span(file)));
        MemorySink lines;
        const DumpSpec spec{format.id, order, 0, std::nullopt, json};
        ASSERT_EQ(Dump(spec, in, lines).outcome, DumpOutcome::kDone);
        MemorySource text(std::as_bytes(std::span(lines.Bytes())));
        MemorySink back;
        const ReverseEnd end = DumpReverse({format.id, order, Rounding::kNearest}, text, back);
        EXPECT_EQ(end.outcome, ReverseOutcome::kDone) << end.line << ": " << end.problem;
        EXPECT_EQ(end.elements, cases.size());
        EXPECT_TRUE(back.Bytes() == file) << format.name << " " << OrderName(order);
      }
    }
  }
}

TEST(DumpReverse, StopsAtABadLineWithTheElementsBefore) {
  const std::string text = "1\n\n2\nthree\n4\n";
  MemorySource in(std::as_bytes(std::span(text)));
  MemorySink out;
  const ReverseEnd end =
      DumpReverse({ArrayFormat::kHfpShort, ByteOrder::kBig, Rounding::kNearest}, in, out);
  EXPECT_EQ(end.outcome, ReverseOutcome::kBadLine);
  EXPECT_EQ(end.line, 4u);
  EXPECT_EQ(end.column, 1u);
  EXPECT_EQ(end.elements, 2u);
  EXPECT_EQ(out.Bytes(), std::string("\x41\x10\x00\x00\x41\x20\x00\x00", 8));
}

}  // namespace
}  // namespace kelvarin
