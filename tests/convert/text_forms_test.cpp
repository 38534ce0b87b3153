// The own readers and writers of word text and "%lf" text: tables that every build must give,
// and, natively, the glibc calls they stand for, byte for byte: sscanf's "%04hX" groups and
// printf's "%04hX" and "%lf".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <kelvarin/decimal_text.h>
#include <kelvarin/form_state.h>
#include <kelvarin/word_text.h>
#include "bit_patterns.h"

namespace kelvarin {

namespace {

struct FixedRow {
  std::uint64_t bits;
  const char* text;
};

// glibc's "%lf" of each value.
const FixedRow kFixedRows[] = {
    {0x0000000000000000, "0.000000"},
    {0x8000000000000000, "-0.000000"},
    {0x3FF0000000000000, "1.000000"},
    {0xC05DA80000000000, "-118.625000"},
    {0x3FB999999999999A, "0.100000"},
    {0x3E7AD7F29ABCAF48, "0.000000"},
    {0xBE7AD7F29ABCAF48, "-0.000000"},
    {0x3EA0C6F7A0B5ED8D, "0.000000"},
    {0x3F80000000000000, "0.007812"},
    {0x3FEFFFFFBCE4217D, "1.000000"},
    {0x43EFFFFFFFFFFFFF, "18446744073709549568.000000"},
    {0x43F0000000000000, "18446744073709551616.000000"},
    {0x43F0000000000001, "18446744073709555712.000000"},
    {0xC3F0000000000000, "-18446744073709551616.000000"},
    {0x4415AF1D78B58C40, "100000000000000000000.000000"},
    {0x7FEFFFFFFFFFFFFF,
     "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632"
     "766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090"
     "389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180"
     "919299881250404026184124858368.000000"},
    {0x0000000000000001, "0.000000"},
    {0x7FF0000000000000, "inf"},
    {0xFFF0000000000000, "-inf"},
    {0x7FF8000000000000, "nan"},
    {0xFFF8000000000001, "-nan"},
};

TEST(FixedText, Table) {
  for (const FixedRow& row : kFixedRows) {
    EXPECT_EQ(FormatDecimal(double_from_bits(row.bits)), row.text) << Hex64(row.bits);
  }
}

struct GroupsRow {
  const char* text;
  std::uint64_t pattern;  // four groups in register order
};

// glibc's "%04hX %04hX %04hX %04hX" of each text: signs and 0x prefixes count toward the four
// characters, a sign negates modulo 2^16, "0x" alone reads as 0.
const GroupsRow kGroupsRows[] = {
    {"3FF0 0000 0000 0000", 0x3FF0000000000000},
    {"3FF0000000000000", 0x3FF0000000000000},
    {"3ff0 0 0 0", 0x3FF0000000000000},
    {"12345", 0x1234000500000000},
    {"-1 2", 0xFFFF000200000000},
    {"+12 34", 0x0012003400000000},
    {"-0x1 5", 0xFFFF000500000000},
    {"0x12345", 0x0012034500000000},
    {"0x", 0},
    {"0xg 1", 0},
    {"0 x1", 0},
    {"000x1", 0},
    {"+-1", 0},
    {"- 1", 0},
    {"0x 1 2 3", 0x0000000100020003},
    {"\xE3\x80\x80"
     "3FF0",
     0},
};

TEST(WordText, GroupsTable) {
  for (const GroupsRow& row : kGroupsRows) {
    EXPECT_EQ(Hex64(Pattern64(ScanWords(row.text, kWords64, kOrderRegister))), Hex64(row.pattern))
        << "\"" << row.text << "\"";
  }
}

#ifdef __GLIBC__

std::string LibraryFixed(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// Values where fixed notation rounds, carries or changes its way of working.
const std::vector<double> kFixedEdges{
    0.0,
    -0.0,
    1.0,
    -118.625,
    0.1,
    1e-7,
    -1e-7,
    5e-7,
    4.9999999999999998e-7,
    0.0078125,
    -0.0078125,
    0.0234375,
    1.0000005,
    0.9999995,
    0.99999949999999994,
    9.9999995,
    999999.9999995,
    0.5,
    0.25,
    0.125,
    0.0625,
    1.5e-6,
    2.5e-6,
    3.5e-6,
    1.0 / 3.0,
    2.0 / 3.0,
    4503599627370495.5,
    4503599627370496.0,
    9007199254740993.0,
    9007199254740992.0,
    18446744073709549568.0,
    18446744073709551616.0,
    9223372036854775808.0,
    -18446744073709549568.0,
    1e19,
    1e20,
    1e300,
    -1.7976931348623157e308,
    double_from_bits(0x0000000000000001),
    double_from_bits(0x000FFFFFFFFFFFFF),
    double_from_bits(0x0010000000000000),
    double_from_bits(0x3EB0C6F7A0B5ED8D),
    double_from_bits(0x3EB0C6F7A0B5ED8E),
    double_from_bits(0x43EFFFFFFFFFFFFF),
    double_from_bits(0x43F0000000000000),
    double_from_bits(0x7FF0000000000000),
    double_from_bits(0xFFF0000000000000),
    double_from_bits(0x7FF8000000000000),
};

TEST(FixedText, EdgesMatchPrintf) {
  for (const double value : kFixedEdges) {
    if (std::isnan(value)) {
      EXPECT_EQ(FormatDecimal(value), "nan");
      continue;
    }
    EXPECT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
  }
}

// The binary values that lie exactly halfway between two sixth decimals are the odd multiples of
// 2^-7; printf rounds them to even.
TEST(FixedText, TiesAndNeighboursMatchPrintf) {
  for (std::uint64_t k = 1; k < 20000; k += 2) {
    const double tie = static_cast<double>(k) / 128.0;
    for (const double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9), -tie}) {
      ASSERT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
    }
  }
}

TEST(FixedText, RandomValuesMatchPrintf) {
  std::mt19937_64 rng(11);
  // Exponents from far below the sixth decimal to beyond 2^64, where the exact fast path ends.
  std::uniform_int_distribution<std::uint64_t> exponent(1023 - 80, 1023 + 70);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t bits = rng();
    const double value = double_from_bits((bits & 0x800FFFFFFFFFFFFF) | exponent(rng) << 52);
    ASSERT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
  }
  for (int i = 0; i < 100000; ++i) {
    const double value = double_from_bits(rng() & 0x800FFFFFFFFFFFFF);  // subnormals and zeros
    ASSERT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
  }
  for (int i = 0; i < 20000; ++i) {
    const double value = double_from_bits(rng());  // every magnitude, infinities and NaNs
    ASSERT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
  }
}

// Whole numbers from 2^64 up are written from a table of powers of two: every binary exponent
// there, with the smallest and the largest significand and random ones.
TEST(FixedText, EveryExponentFrom2To64UpMatchesPrintf) {
  std::mt19937_64 rng(13);
  for (std::uint64_t exponent = 1023 + 64; exponent < 0x7FF; ++exponent) {
    std::vector<std::uint64_t> fractions{0, 0x000FFFFFFFFFFFFF, 1};
    for (int i = 0; i < 20; ++i) fractions.push_back(rng() & 0x000FFFFFFFFFFFFF);
    for (const std::uint64_t fraction : fractions) {
      const double value = double_from_bits(exponent << 52 | fraction);
      ASSERT_EQ(FormatDecimal(value), LibraryFixed(value)) << "for " << Hex64(bits_of(value));
    }
  }
}

TEST(WordText, WritingMatchesPrintf) {
  std::mt19937_64 rng(12);
  std::vector<std::uint64_t> patterns{0, ~UINT64_C(0), 0x3FF0000000000000, 0x0123456789ABCDEF};
  for (int i = 0; i < 20000; ++i) patterns.push_back(rng());
  for (const std::uint64_t p : patterns) {
    const auto w = [p](int number) { return static_cast<unsigned short>(p >> (16 * number)); };
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04hX %04hX %04hX %04hX", w(3), w(2), w(1), w(0));
    ASSERT_EQ(FormatWords64(p, kOrderRegister), expected);
    std::snprintf(expected, sizeof expected, "%04hX %04hX %04hX %04hX", w(0), w(1), w(2), w(3));
    ASSERT_EQ(FormatWords64(p, kOrderMemory), expected);
    const auto low = static_cast<std::uint32_t>(p);
    std::snprintf(expected, sizeof expected, "%04hX %04hX", w(1), w(0));
    ASSERT_EQ(FormatWords32(low, kOrderRegister), expected);
    std::snprintf(expected, sizeof expected, "%04hX %04hX", w(0), w(1));
    ASSERT_EQ(FormatWords32(low, kOrderMemory), expected);
  }
}

// The reading of sscanf itself, with the words filled in the given order.
Words LibraryScan(const std::string& text, int wordCount, int wordOrder) {
  unsigned short g[4] = {};
  if (wordCount == kWords64) {
    std::sscanf(text.c_str(), "%04hX %04hX %04hX %04hX", &g[0], &g[1], &g[2], &g[3]);
  } else {
    std::sscanf(text.c_str(), "%04hX %04hX", &g[0], &g[1]);
  }
  Words w{};
  for (int i = 0; i < wordCount; ++i) {
    w[static_cast<std::size_t>(wordOrder == kOrderMemory ? i : wordCount - 1 - i)] = g[i];
  }
  return w;
}

void ExpectSameScan(const std::string& text) {
  for (const int count : {kWords64, kWords32}) {
    for (const int order : {kOrderRegister, kOrderMemory}) {
      const Words expected = LibraryScan(text, count, order);
      const Words got = ScanWords(text, count, order);
      for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(Hex16(got[i]), Hex16(expected[i]))
            << "word " << i << " of \"" << text << "\", " << count << " words, order " << order;
      }
    }
  }
}

TEST(WordText, EdgesReadAsSscanfReadsThem) {
  const std::vector<std::string> texts{
      "",
      " ",
      "3FF0 0000 0000 0000",
      "3FF0000000000000",
      "3ff0 0 0 0",
      "3FF0 XYZ 1234 5678",
      "12345",
      "41",
      "  \t\n\v\f\r 3FF0",
      "3FF0 0000 0000 0000 1234",
      "0x3F",
      "0X3F 12",
      "0x",
      "0xg",
      "00x1",
      "1 0x2 3 4",
      "+12 34",
      "-1 2",
      "12+3",
      "1-23",
      "+-1",
      "- 1",
      "12 x",
      "\xE3\x80\x80"
      "3FF0",
      "3FF0\xE3\x80\x80"
      "1234",
      "\xEF\xBC\x91",
      "g",
      "FFFFF",
      "ffff ffff ffff ffff",
      "abcd\tef01\n2345\r6789",
      "0",
      "00000",
      "0 x1",
      "0\t0x1",
      "0ABC 0DEF 0123 4567",
      "3FF0 0000 0000 000",
      "3FF0 0000 0000 000g",
      "3FF0  0000 0000 0000",
      "3FF0\t0000 0000 0000",
      "3FF00000 0000 0000",
      "FFFF FFFF",
      "FFFF FFF",
      "FFFF FFFF 12",
  };
  for (const std::string& text : texts) ExpectSameScan(text);
}

TEST(WordText, RandomTextsReadAsSscanfReadsThem) {
  // An alphabet of digits, both cases, white space, signs, the 0x prefix's letter and bytes
  // that are no ASCII.
  const std::string alphabet = "0123456789abcdefABCDEF  \t\nxX+-gG.\xE3\x80";
  std::mt19937_64 rng(13);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[letter(rng)];
    ExpectSameScan(text);
  }
}

TEST(WordText, WholeGroupsWithOneCharacterChangedReadAsSscanfReadsThem) {
  // Four groups of four digits one blank apart, the usual text, then one character put in
  // another's place or the text cut short.
  const std::string alphabet = "0123456789abcdefABCDEF \txX+-g";
  std::mt19937_64 rng(17);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> place(0, 19);
  char digits[] = "0123456789ABCDEF";
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (int group = 0; group < 4; ++group) {
      if (group > 0) text += ' ';
      for (int d = 0; d < 4; ++d) text += digits[rng() % 16];
    }
    const auto at = static_cast<std::size_t>(place(rng));
    if (at < text.size()) {
      text[at] = alphabet[letter(rng)];
    } else {
      text.resize(rng() % text.size());
    }
    ExpectSameScan(text);
  }
}

TEST(WordText, WholeGroupsWithAnyByteInAnyPlaceReadAsSscanfReadsThem) {
  // Every byte, the neighbours of the digits' and letters' ranges among them, in each place of
  // a text of four whole groups, both cases of letters mixed in.
  const std::string whole = "3FA0 b9C1 0d2E 7f48";
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (int byte = 1; byte < 256; ++byte) {
      std::string text = whole;
      text[at] = static_cast<char>(byte);
      ExpectSameScan(text);
    }
  }
}

#endif  // __GLIBC__

}  // namespace

}  // namespace kelvarin
