// Decimal text of every format against the reference model: texts rounded once to each format,
// and each pattern's shortest text read back, its value judged by the model's own writing.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <kelvarin/formats.h>
#include <kelvarin/outcomes.h>
#include "exact_number.h"
#include "exact_text.h"
#include "patterns/item_random.h"
#include "reference_formats.h"

namespace kelvarin {

namespace {

using recode::Direction;
using reference::Definition;
using reference::Mode;
using reference::Number;
using Integer = ExactNumber::Integer;
using Uint128 = recode::Uint128;

std::string Hex(Uint128 x) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[static_cast<unsigned>(x & 15)]);
    x >>= 4;
  } while (x != 0);
  return text;
}

// Through the hexadecimal digits, which every build's cpp_int reads alike.
Integer IntegerOf(Uint128 x) {
  return Integer("0x" + Hex(x));
}

Uint128 Uint128Of(const Integer& n) {
  const Integer high = n >> 64;
  const Integer low = n - (high << 64);
  return Uint128{high.convert_to<std::uint64_t>()} << 64 | low.convert_to<std::uint64_t>();
}

const Definition& DefinitionOf(const Format& format) {
  const Definition* definition = reference::DefinitionNamed(format.name);
  EXPECT_NE(definition, nullptr) << format.name;
  return definition != nullptr ? *definition : reference::kDefinitions[0];
}

Mode ModeOf(Direction direction) {
  return direction == Direction::kNearestEven ? Mode::kNearest : Mode::kTruncate;
}

constexpr Direction kDirections[] = {Direction::kNearestEven, Direction::kTowardZero};

// A decimal number as the tests write it: digits x 10^tens.
struct Decimal {
  bool negative = false;
  Integer digits;
  std::int64_t tens = 0;

  std::string Text() const {
    return std::string(negative ? "-" : "") + digits.str() + "e" + std::to_string(tens);
  }
};

// The model's pattern for a decimal number: its own when the number is m x 2^e with m of 127 bits
// or fewer; otherwise the pattern of both ends of a bracket 2^-126 of it wide, which must agree
// (nothing when they do not: the number lies too near a point where the rounding changes).
std::optional<Uint128> ModelWrite(const Definition& format, const Decimal& x, Mode mode) {
  if (x.digits == 0) {
    Number zero;
    zero.negative = x.negative;
    return reference::WritePattern(format, zero, mode, false).pattern;
  }
  Integer numerator = x.digits;
  Integer denominator = 1;
  const Integer ten = 10;
  if (x.tens >= 0) numerator *= boost::multiprecision::pow(ten, static_cast<unsigned>(x.tens));
  if (x.tens < 0) denominator = boost::multiprecision::pow(ten, static_cast<unsigned>(-x.tens));
  // numerator / denominator = q x 2^-shift plus a remainder below one unit of q.
  const int shift = 127 - static_cast<int>(msb(numerator)) + static_cast<int>(msb(denominator));
  if (shift > 0) numerator <<= shift;
  if (shift < 0) denominator <<= -shift;
  Integer q;
  Integer remainder;
  divide_qr(numerator, denominator, q, remainder);
  int exponent = -shift;
  while (q >= Integer(1) << 127) {
    if ((q & 1) != 0) remainder = 1;
    q >>= 1;
    ++exponent;
  }
  Number low;
  low.kind = Number::Kind::kFinite;
  low.negative = x.negative;
  low.significand = Uint128Of(q);
  low.exponent = exponent;
  const Uint128 pattern = reference::WritePattern(format, low, mode, false).pattern;
  if (remainder == 0) return pattern;
  Number high = low;
  high.significand += 1;
  if (reference::WritePattern(format, high, mode, false).pattern != pattern) return std::nullopt;
  return pattern;
}

// A finite number of the model as a decimal, every digit: m x 2^e = m x 5^-e x 10^e.
Decimal DecimalOf(const Number& n) {
  Decimal d;
  d.negative = n.negative;
  d.digits = IntegerOf(n.significand);
  if (n.exponent >= 0) {
    d.digits <<= n.exponent;
  } else {
    d.digits *= boost::multiprecision::pow(Integer(5), static_cast<unsigned>(-n.exponent));
    d.tens = n.exponent;
  }
  return d;
}

// A number of the model as text: in decimal, every digit; beyond 2^+-2000 as a hexadecimal
// constant, which is as exact and spares the decimal arithmetic thousands of digits (the texts of
// DecimalNumbers and ShortestText reach those ranges in decimal).
std::string TextOf(const Number& n) {
  constexpr int kDecimalExponents = 2000;
  if (n.exponent > -kDecimalExponents && n.exponent < kDecimalExponents) {
    return DecimalOf(n).Text();
  }
  return std::string(n.negative ? "-" : "") + "0x" + Hex(n.significand) + "p" +
         std::to_string(n.exponent);
}

// Bits of a pattern's value: the sign at the top of them.
int ValueBits(const Definition& format) {
  return format.family == reference::Family::kX87 ? 80 : 8 * format.bytes;
}

// Patterns of a format: its edges of exponent and fraction, both signs, and random ones with
// their exponent fields weighted toward the ends of the range.
std::vector<Uint128> PatternsOf(const Definition& format, int randomCount) {
  const int bits = ValueBits(format);
  const int fieldShift = bits - 1 - format.exponentBits;
  const Uint128 lowMask = (Uint128{1} << fieldShift) - 1;
  const Uint128 maxField = (Uint128{1} << format.exponentBits) - 1;
  const Uint128 bias = static_cast<Uint128>(format.bias);
  const std::vector<Uint128> fields = {0, 1, 2, bias - 1, bias, bias + 1, maxField - 1, maxField};
  const std::vector<Uint128> fractions = {
      0,          1, lowMask, lowMask >> 1, (lowMask >> 1) + 1, lowMask >> 4, (lowMask >> 4) + 1,
      lowMask - 1};
  std::vector<Uint128> patterns;
  for (const Uint128 sign : {Uint128{0}, Uint128{1}}) {
    for (const Uint128 field : fields) {
      for (const Uint128 fraction : fractions) {
        patterns.push_back(sign << (bits - 1) | field << fieldShift | fraction);
      }
    }
  }
  ItemRandom rng(0x5EED, static_cast<std::uint64_t>(format.bytes),
                 static_cast<std::uint64_t>(bits));
  for (int i = 0; i < randomCount; ++i) {
    const Uint128 random = Uint128{rng.Next()} << 64 | rng.Next();
    Uint128 field = (random >> fieldShift) & maxField;
    if (rng.OneIn(4)) field = fields[rng.Below(fields.size())] + (rng.Next() & 3);
    patterns.push_back((random & lowMask) | (field & maxField) << fieldShift |
                       (random >> 127) << (bits - 1));
  }
  return patterns;
}

const Format* FormatNamedInRegistry(const char* name) {
  const std::optional<ArrayFormat> id = FormatNamed(name);
  return id ? &FormatOf(*id) : nullptr;
}

TEST(WriteText, DyadicNumbersNearEveryRounding) {
  // Each pattern's value moved by parts of its last unit: the exact midpoints, just either side
  // of them (by one unit of a 127-bit significand, which a cut to fewer bits would lose), and
  // random offsets, all written out in every digit.
  for (const Format& format : kFormats) {
    const Definition& definition = DefinitionOf(format);
    ItemRandom rng(0xD1AD1C, static_cast<std::uint64_t>(format.id), 0);
    for (const Uint128 pattern : PatternsOf(definition, 40)) {
      const Number value = reference::ReadPattern(definition, pattern).denoted;
      if (value.kind != Number::Kind::kFinite) continue;
      const int extra = 127 - recode::BitLength(value.significand);
      const Uint128 half = Uint128{1} << (extra - 1);
      const Uint128 offsets[] = {0, half, half - 1, half + 1, 1, rng.Next() & (2 * half - 1)};
      for (const Uint128 offset : offsets) {
        for (const bool down : {false, true}) {
          Number moved = value;
          moved.significand = (value.significand << extra) + (down ? -offset : offset);
          moved.exponent = value.exponent - extra;
          const std::string text = TextOf(moved);
          for (const Direction direction : kDirections) {
            const auto expected =
                reference::WritePattern(definition, moved, ModeOf(direction), false);
            const auto written = WriteText(format, text, direction);
            ASSERT_TRUE(written) << text;
            EXPECT_EQ(Hex(written->image), Hex(expected.pattern))
                << format.name << " " << Hex(pattern) << " offset " << Hex(offset) << " "
                << (down ? "down" : "up");
            EXPECT_EQ((written->flags & kOverflowed) != 0, expected.notes.overflowed)
                << format.name << " " << Hex(pattern);
          }
        }
      }
    }
  }
}

TEST(WriteText, DecimalNumbers) {
  // Decimals that no binary format holds, and edges of every range, in both directions.
  const char* const kTexts[] = {"0.1",
                                "-0.1",
                                "3.141592653589793238462643383279502884197",
                                "1e-7",
                                "123456789012345678901234567890",
                                "2.5",
                                "-2.5",
                                "65504",
                                "65520",
                                "3.4028235e38",
                                "1.7976931348623157e308",
                                "4.9e-324",
                                "2.4703282292062328e-324",
                                "1e-45",
                                "7.2e75",
                                "5.4e-79",
                                "1e4932",
                                "1.18973149535723176502e4932",
                                "3.6e-4951",
                                "6.5e-4966",
                                "1e-5000",
                                "1e5000",
                                "448",
                                "464",
                                "57344",
                                "61440",
                                "0.0009765625",
                                "0",
                                "-0",
                                "0e-99999",
                                "0.000000000000000000000000000000000000000000000001"};
  for (const Format& format : kFormats) {
    const Definition& definition = DefinitionOf(format);
    for (const char* text : kTexts) {
      const NumberText number = ValueOfNumberText(text);
      ASSERT_TRUE(number.exact) << text;
      // The text's digits and power of ten, from its scientific form.
      const std::string scientific = number.exact->Abs().Scientific();
      const std::size_t e = scientific.find('e');
      std::string digits = scientific.substr(0, e);
      if (digits.size() > 1) digits.erase(1, 1);
      Decimal decimal{number.negative, Integer(digits),
                      e == std::string::npos ? 0
                                             : std::stoll(scientific.substr(e + 1)) -
                                                   static_cast<std::int64_t>(digits.size()) + 1};
      for (const Direction direction : kDirections) {
        const auto written = WriteText(format, text, direction);
        ASSERT_TRUE(written) << text;
        const std::optional<Uint128> expected = ModelWrite(definition, decimal, ModeOf(direction));
        ASSERT_TRUE(expected) << format.name << " " << text;
        EXPECT_EQ(Hex(written->image), Hex(*expected)) << format.name << " " << text;
      }
    }
  }
}

TEST(WriteText, FarBeyondEveryRange) {
  // Exponents whose powers are never made: the model's numbers beyond every range stand for them.
  struct Row {
    const char* text;
    bool negative;
    int exponent;
  };
  const Row kRows[] = {{"1e999999999", false, 1 << 24},
                       {"-7e999999999999", true, 1 << 24},
                       {"1e-999999999", false, -(1 << 24)},
                       {"-3.5e-999999999999", true, -(1 << 24)}};
  for (const Format& format : kFormats) {
    const Definition& definition = DefinitionOf(format);
    for (const Row& row : kRows) {
      Number far;
      far.kind = Number::Kind::kFinite;
      far.negative = row.negative;
      far.significand = 1;
      far.exponent = row.exponent;
      for (const Direction direction : kDirections) {
        const auto expected = reference::WritePattern(definition, far, ModeOf(direction), false);
        const auto written = WriteText(format, row.text, direction);
        ASSERT_TRUE(written) << row.text;
        EXPECT_EQ(Hex(written->image), Hex(expected.pattern)) << format.name << " " << row.text;
        EXPECT_EQ((written->flags & kOverflowed) != 0, expected.notes.overflowed) << row.text;
      }
    }
  }
}

TEST(WriteText, NotOneNumber) {
  const Format& format = kFormats[0];
  for (const char* text : {"", " ", "1x", "x", "1e", "--1", "1..2", "1 2", "0x", "nan("}) {
    EXPECT_FALSE(WriteText(format, text, Direction::kNearestEven)) << '"' << text << '"';
  }
  for (const char* text : {" 1", "1 ", "+1.", ".5e+0", "0x1p-2", "nan(1)"}) {
    EXPECT_TRUE(WriteText(format, text, Direction::kNearestEven)) << '"' << text << '"';
  }
}

TEST(WriteText, SpecialValues) {
  struct Row {
    const char* text;
    Number::Kind kind;
    bool negative;
  };
  const Row kRows[] = {{"inf", Number::Kind::kInfinity, false},
                       {"-infinity", Number::Kind::kInfinity, true},
                       {"nan", Number::Kind::kNaN, false},
                       {"-0", Number::Kind::kZero, true}};
  for (const Format& format : kFormats) {
    const Definition& definition = DefinitionOf(format);
    for (const Row& row : kRows) {
      Number n;
      n.kind = row.kind;
      n.negative = row.negative;
      n.nan = reference::kQuietNan;
      const auto expected = reference::WritePattern(definition, n, Mode::kNearest, false);
      const auto written = WriteText(format, row.text, Direction::kNearestEven);
      ASSERT_TRUE(written) << row.text;
      EXPECT_EQ(Hex(written->image), Hex(expected.pattern)) << format.name << " " << row.text;
    }
  }
}

// The decimal of `d` cut to `count` significant digits, and one unit of its last digit more.
struct Candidates {
  Decimal down;
  Decimal up;
};
Candidates CutTo(const Decimal& d, std::size_t count) {
  const std::string digits = d.digits.str();
  const auto dropped = static_cast<std::int64_t>(digits.size() - std::min(count, digits.size()));
  Candidates c;
  c.down = {d.negative,
            Integer(digits.substr(0, digits.size() - static_cast<std::size_t>(dropped))),
            d.tens + dropped};
  c.up = c.down;
  c.up.digits += 1;
  return c;
}

std::size_t SignificantDigits(const std::string& text) {
  const NumberText number = ValueOfNumberText(text);
  const std::string scientific = number.exact->Abs().Scientific();
  const std::size_t e = scientific.find('e');
  std::size_t count = 0;
  for (std::size_t i = 0; i < e && i < scientific.size(); ++i) count += scientific[i] != '.';
  return count;
}

TEST(ShortestText, ReadsBackAndNoShorterDoes) {
  for (const Format& format : kFormats) {
    const Definition& definition = DefinitionOf(format);
    for (const Uint128 pattern : PatternsOf(definition, 60)) {
      const reference::Read read = reference::ReadPattern(definition, pattern);
      const std::string text = ShortestText(format, pattern);
      const auto canonical = reference::WritePattern(definition, read.value, Mode::kNearest, false);
      if (read.value.kind != Number::Kind::kFinite) {
        const char* word = read.value.kind == Number::Kind::kZero       ? "0"
                           : read.value.kind == Number::Kind::kInfinity ? "inf"
                                                                        : "nan";
        EXPECT_EQ(text, std::string(read.value.negative ? "-" : "") + word)
            << format.name << " " << Hex(pattern);
        continue;
      }
      const Number back = reference::ReadPattern(definition, canonical.pattern).value;
      const NumberText number = ValueOfNumberText(text);
      ASSERT_TRUE(number.exact) << text;
      if (!reference::SameNumber(back, read.value)) {
        // Below the range the format writes: every digit of the value.
        const Decimal exact = DecimalOf(read.value);
        EXPECT_EQ(
            Compare(*number.exact, ExactNumber::Decimal(exact.negative, exact.digits, exact.tens)),
            0)
            << format.name << " " << Hex(pattern) << " " << text;
        continue;
      }
      const std::string scientific = number.exact->Abs().Scientific();
      const std::size_t e = scientific.find('e');
      std::string digits = scientific.substr(0, e);
      if (digits.size() > 1) digits.erase(1, 1);
      const Decimal decimal{
          number.negative, Integer(digits),
          std::stoll(scientific.substr(e + 1)) - static_cast<std::int64_t>(digits.size()) + 1};
      const std::optional<Uint128> readBack = ModelWrite(definition, decimal, Mode::kNearest);
      ASSERT_TRUE(readBack) << format.name << " " << Hex(pattern) << " " << text;
      EXPECT_EQ(Hex(*readBack), Hex(canonical.pattern)) << format.name << " " << text;
      // One digit fewer, cut or cut up, reads back to another pattern.
      const std::size_t count = SignificantDigits(text);
      if (count < 2) continue;
      const Candidates shorter = CutTo(DecimalOf(read.value), count - 1);
      for (const Decimal& candidate : {shorter.down, shorter.up}) {
        const std::optional<Uint128> other = ModelWrite(definition, candidate, Mode::kNearest);
        ASSERT_TRUE(other) << format.name << " " << candidate.Text();
        EXPECT_NE(Hex(*other), Hex(canonical.pattern))
            << format.name << " " << Hex(pattern) << " " << text << " but " << candidate.Text();
      }
    }
  }
}

// The same number as std::to_chars' shortest scientific text (its fixed notation writes every
// digit of an integer).
template <typename Float, typename Bits>
void ExpectAsToChars(const Format& format, Bits bits) {
  const Float value = std::bit_cast<Float>(bits);
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string theirs(static_cast<const char*>(buffer), end);
  const std::string ours = ShortestText(format, bits);
  const NumberText a = ValueOfNumberText(ours);
  const NumberText b = ValueOfNumberText(theirs);
  ASSERT_TRUE(a.exact && b.exact) << ours << " " << theirs;
  EXPECT_EQ(Compare(*a.exact, *b.exact), 0) << Hex(bits) << " " << ours << " " << theirs;
}

TEST(ShortestText, AsToCharsForBinary64AndBinary32) {
  // std::to_chars' shortest round trip, of the standard library's own algorithm.
  const Format* binary64 = FormatNamedInRegistry("binary64");
  const Format* binary32 = FormatNamedInRegistry("binary32");
  ASSERT_TRUE(binary64 && binary32);
  const Definition& d64 = DefinitionOf(*binary64);
  const Definition& d32 = DefinitionOf(*binary32);
  for (const Uint128 pattern : PatternsOf(d64, 300)) {
    if (reference::ReadPattern(d64, pattern).value.kind == Number::Kind::kFinite) {
      ExpectAsToChars<double>(*binary64, static_cast<std::uint64_t>(pattern));
    }
  }
  for (const Uint128 pattern : PatternsOf(d32, 300)) {
    if (reference::ReadPattern(d32, pattern).value.kind == Number::Kind::kFinite) {
      ExpectAsToChars<float>(*binary32, static_cast<std::uint32_t>(pattern));
    }
  }
}

TEST(ShortestText, Examples) {
  struct Row {
    const char* format;
    Uint128 pattern;
    const char* text;
  };
  const Row kRows[] = {
      {"binary64", 0x3FB999999999999A, "0.1"},   {"binary64", 0xC004000000000000, "-2.5"},
      {"binary32", 0x3DCCCCCD, "0.1"},           {"binary32", 0x7F7FFFFF, "3.4028235e+38"},
      {"binary32", 0x532AD452, "733706600000"},  {"binary64", 0x0000000000000001, "5e-324"},
      {"binary64", 0x3EB0C6F7A0B5ED8D, "1e-06"}, {"binary64", 0x3F1A36E2EB1C432D, "1e-04"},
      {"binary64", 0x3F50624DD2F1A9FC, "0.001"}, {"hfp-long", 0x4110000000000000, "1"},
      {"hfp-short", 0xC276A000, "-118.625"},     {"hfp-long", 0x401999999999999A, "0.1"},
  };
  for (const Row& row : kRows) {
    const Format* format = FormatNamedInRegistry(row.format);
    ASSERT_NE(format, nullptr) << row.format;
    EXPECT_EQ(ShortestText(*format, row.pattern), row.text)
        << row.format << " " << Hex(row.pattern);
  }
}

}  // namespace

}  // namespace kelvarin
