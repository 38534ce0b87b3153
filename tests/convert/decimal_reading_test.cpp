// The decimal reader: the characters glibc's sscanf("%lf") takes and the correctly rounded value,
// on every build; natively it is also compared with glibc itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include <kelvarin/decimal_text.h>
#include "bit_patterns.h"

namespace kelvarin {

namespace {

struct Quirk {
  const char* text;
  bool read;
  std::size_t end;  // characters taken, white space before the number included
  std::uint64_t bits;
};

// What glibc's sscanf("%lf%n") gives for each text, but for one of its faults (marked).
const Quirk kQuirks[] = {
    {"1e", true, 2, 0x3FF0000000000000},  // an exponent letter without digits is taken
    {"1e+", true, 3, 0x3FF0000000000000},
    {"1e-", true, 3, 0x3FF0000000000000},
    {"1.e5", true, 4, 0x40F86A0000000000},
    {".e5", false, 0, 0},
    {".", false, 0, 0},
    {"-", false, 0, 0},
    {"+.5", true, 3, 0x3FE0000000000000},
    {"0x", false, 0, 0},
    {"0x.", true, 3, 0x0000000000000000},  // the 0 before the x
    {"-0x.", true, 4, 0x8000000000000000},
    {"0x.p1", true, 3, 0x0000000000000000},
    {"0xg", false, 0, 0},
    {"0x1p", true, 4, 0x3FF0000000000000},
    {"0x1p+", true, 5, 0x3FF0000000000000},
    {"0x1.8p3", true, 7, 0x4028000000000000},
    {"0X1P-2", true, 6, 0x3FD0000000000000},
    {"0x1e2", true, 5, 0x407E200000000000},  // e is a digit here
    {"0x1.", true, 4, 0x3FF0000000000000},
    {"inf", true, 3, 0x7FF0000000000000},
    {"infx", true, 3, 0x7FF0000000000000},
    {"infi", false, 0, 0},  // a broken "infinity" reads as nothing
    {"infinit", false, 0, 0},
    {"infinity", true, 8, 0x7FF0000000000000},
    {"infinityx", true, 8, 0x7FF0000000000000},
    {"in", false, 0, 0},
    {"-inf", true, 4, 0xFFF0000000000000},
    {"INF", true, 3, 0x7FF0000000000000},
    {"nan", true, 3, 0x7FF8000000000000},
    {"NaN", true, 3, 0x7FF8000000000000},
    {"nan(123)", true, 3, 0x7FF8000000000000},  // the scan takes no payload
    {"-nan(5)", true, 4, 0xFFF8000000000000},
    {"na", false, 0, 0},
    {"  \t1.5", true, 6, 0x3FF8000000000000},
    {"+-1", false, 0, 0},
    {"1..2", true, 2, 0x3FF0000000000000},
    {"00012", true, 5, 0x4028000000000000},
    {"5.", true, 2, 0x4014000000000000},
    {"-.", false, 0, 0},
    {"e5", false, 0, 0},
    {"1e0x", true, 3, 0x3FF0000000000000},
    {".5e-", true, 4, 0x3FE0000000000000},
    {"1,5", true, 1, 0x3FF0000000000000},
    {"2xyz", true, 1, 0x4000000000000000},
    {"1e99999999999999999999", true, 22, 0x7FF0000000000000},
    {"1e-99999999999999999999", true, 23, 0x0000000000000000},
    {"0x1p99999999999999999", true, 21, 0x7FF0000000000000},
    {"-0x1p-99999999999999999", true, 23, 0x8000000000000000},
    {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", false, 0, 0},  // full-width digits are no digits
    {"\xE3\x80\x80"
     "1",
     false, 0, 0},  // nor is an ideographic space white space
    {"5.762445326422463e+115", true, 22, 0x57F7664C4C7B7E0D},
    {"-2.767812163830921e+78", true, 22, 0xD037E73E2B4C4A87},
    {"4.9e-324", true, 8, 0x0000000000000001},
    {"2.4703282292062327e-324", true, 23, 0x0000000000000000},  // just below half the least
    {"2.4703282292062328e-324", true, 23, 0x0000000000000001},
    {"1.7976931348623158e308", true, 22, 0x7FEFFFFFFFFFFFFF},
    {"1.7976931348623159e308", true, 22, 0x7FF0000000000000},
};

// glibc 2.36 rounds this subnormal wrongly (to ...5A4); its exact value is
// 0x9C15CF89215A4.C x 2^-1074, which rounds up.
const Quirk kGlibcFault{"0x04e0aE7c490Ad260p-1081", true, 24, 0x0009C15CF89215A5};

void ExpectRead(const Quirk& q) {
  const DecimalRead read = ReadDecimal(q.text);
  EXPECT_EQ(read.read, q.read) << q.text;
  if (!q.read) return;
  EXPECT_EQ(read.span.end, q.end) << q.text;
  EXPECT_EQ(Hex64(bits_of(read.value)), Hex64(q.bits)) << q.text;
}

TEST(DecimalReading, Quirks) {
  for (const Quirk& q : kQuirks) ExpectRead(q);
  ExpectRead(kGlibcFault);
}

// Hexadecimal floats where the rounding decides, worked by hand from their exact values (ties
// to even, the tie broken by a far digit, the carry into the next binade, overflow by rounding,
// the subnormals and the least normal). Not compared with glibc, which misrounds some of these.
TEST(DecimalReading, HexadecimalRounding) {
  const std::string hundredZeros(100, '0');
  const struct {
    std::string text;
    std::uint64_t bits;
  } kCases[] = {
      {"0x1.00000000000008p0", 0x3FF0000000000000},  // 1 + 2^-53: tie, kept even
      {"0x1.00000000000018p0", 0x3FF0000000000002},  // 1 + 3 x 2^-53: tie, rounded to even
      {"0x1.00000000000008" + hundredZeros + "1p0", 0x3FF0000000000001},
      {"0x1.fffffffffffff8p0", 0x4000000000000000},  // carries into 2
      {"0x1.fffffffffffff7ffp1023", 0x7FEFFFFFFFFFFFFF},
      {"0x1.fffffffffffff8p1023", 0x7FF0000000000000},  // rounds up past the largest
      {"0x1p-1074", 0x0000000000000001},
      {"0x1p-1075", 0x0000000000000000},    // half the least subnormal: tie, to 0
      {"0x1.8p-1075", 0x0000000000000001},  // three quarters of it: up
      {"0x1p-1076", 0x0000000000000000},
      {"0x1.ffffffffffffep-1023", 0x000FFFFFFFFFFFFF},  // the largest subnormal
      {"0x1.fffffffffffffp-1023", 0x0010000000000000},  // a tie that rounds up to the least normal
      {"0x1" + hundredZeros + "p-400", 0x3FF0000000000000},             // 16^100 x 2^-400
      {"0x0." + std::string(300, '0') + "1p1200", 0x3FB0000000000000},  // 2^-1204 x 2^1200
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Hex64(bits_of(ScanDecimal(c.text))), Hex64(c.bits)) << c.text;
  }
}

TEST(DecimalReading, SpanLeavesOutTheWhiteSpaceBefore) {
  const DecimalRead read = ReadDecimal(" \t-2.5e1xyz");
  EXPECT_EQ(read.span.begin, 2u);
  EXPECT_EQ(read.span.end, 8u);
}

std::string Repeat(const std::string& s, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += s;
  return text;
}

// Texts far longer than any number needs still read to their correctly rounded value.
TEST(DecimalReading, LongTexts) {
  const std::uint64_t one = 0x3FF0000000000000;
  EXPECT_EQ(Hex64(bits_of(ScanDecimal("0." + std::string(20000, '0') + "1e20001"))), Hex64(one));
  EXPECT_EQ(Hex64(bits_of(ScanDecimal("0." + std::string(30000, '0') + "1e30001"))), Hex64(one));
  EXPECT_EQ(Hex64(bits_of(ScanDecimal("1" + std::string(25000, '0') + "e-25000"))), Hex64(one));
  EXPECT_EQ(Hex64(bits_of(ScanDecimal("0." + Repeat("1234567890", 100000)))),
            Hex64(0x3FBF9ADD3746F65F));
  // A tie broken only by the last of many digits: 1 + 2^-53 + a little rounds up.
  EXPECT_EQ(Hex64(bits_of(ScanDecimal("1.00000000000000011102230246251565404236316680908203125" +
                                      std::string(5000, '0') + "1"))),
            Hex64(0x3FF0000000000001));
  const std::string hex = "0x" + std::string(5000, '0') + "1p-1074";
  EXPECT_EQ(Hex64(bits_of(ScanDecimal(hex))), Hex64(1));
}

#ifdef __GLIBC__

// The table is glibc's own reading, but for the fault.
TEST(DecimalReading, QuirksAreGlibcs) {
  for (const Quirk& q : kQuirks) {
    double value = 0;
    int used = 0;
    const bool read = std::sscanf(q.text, "%lf%n", &value, &used) == 1;
    EXPECT_EQ(read, q.read) << q.text;
    if (!read) continue;
    EXPECT_EQ(static_cast<std::size_t>(used), q.end) << q.text;
    EXPECT_EQ(Hex64(bits_of(value)), Hex64(q.bits)) << q.text;
  }
}

void ExpectSameAsGlibc(const std::string& text) {
  double value = 0;
  int used = 0;
  const bool read = std::sscanf(text.c_str(), "%lf%n", &value, &used) == 1;
  const DecimalRead ours = ReadDecimal(text);
  ASSERT_EQ(ours.read, read) << "\"" << text << "\"";
  if (!read) return;
  ASSERT_EQ(ours.span.end, static_cast<std::size_t>(used)) << "\"" << text << "\"";
  ASSERT_EQ(Hex64(bits_of(ours.value)), Hex64(bits_of(value))) << "\"" << text << "\"";
}

TEST(DecimalReading, RandomTextsReadAsGlibcReadsThem) {
  // The pieces of which the scan's decisions are made, and some it has to pass over.
  const std::string pieces[] = {"0", "1",   "5",   "9",        "0",  ".",  "e",  "E", "p",
                                "P", "x",   "X",   "+",        "-",  " ",  "\t", "a", "f",
                                "A", "F",   "i",   "n",        "N",  "I",  "t",  "y", "(",
                                ")", "inf", "nan", "infinity", "0x", "1e", "_"};
  std::mt19937_64 rng(10);
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    for (auto n = rng() % 12; n > 0; --n) text += pieces[rng() % std::size(pieces)];
    ExpectSameAsGlibc(text);
  }
}

TEST(DecimalReading, RandomNumbersReadAsGlibcReadsThem) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    std::string digits;
    const std::size_t count = i % 4 == 0 ? 16 + rng() % 5 : 1 + rng() % (i % 4 == 1 ? 40 : 800);
    for (std::size_t d = 0; d < count; ++d) digits += static_cast<char>('0' + rng() % 10);
    if (rng() % 3 != 0) digits.insert(rng() % (digits.size() + 1), ".");
    std::string text = (rng() % 2 ? "-" : "") + digits;
    if (rng() % 2) text += "e" + std::to_string(static_cast<long>(rng() % 800) - 400);
    ExpectSameAsGlibc(text);
  }
}

#endif

}  // namespace

}  // namespace kelvarin
