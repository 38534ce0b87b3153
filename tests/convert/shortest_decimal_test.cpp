// The shortest decimal writer: texts known to be the shortest, and random patterns that read back
// through the program's own decimal reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <kelvarin/decimal_text.h>
#include "bit_patterns.h"

namespace kelvarin {

namespace {

struct Shortest64 {
  std::uint64_t bits;
  const char* text;
};

const Shortest64 kShortest64[] = {
    {0x3FB999999999999A, "0.1"},
    {0x3E7AD7F29ABCAF48, "1e-07"},
    {0x0000000000000001, "5e-324"},
    {0x7FEFFFFFFFFFFFFF, "1.7976931348623157e+308"},
    {0x4340000000000000, "9007199254740992"},  // 2^53
    {0x7E37E43C8800759C, "1e+300"},
    {0x402FFFFFFFFFFFFF, "15.999999999999998"},
    {0xC004000000000000, "-2.5"},
    {0x0000000000000000, "0"},
    {0x8000000000000000, "-0"},
    {0x7FF0000000000000, "inf"},
    {0xFFF0000000000000, "-inf"},
    {0x7FF8000000000000, "nan"},
};

TEST(ShortestDecimal, KnownTexts) {
  for (const Shortest64& c : kShortest64) {
    EXPECT_EQ(ShortestDecimal(double_from_bits(c.bits)), c.text) << Hex64(c.bits);
  }
}

TEST(ShortestDecimal, Binary32ThroughTheDoubleReading) {
  EXPECT_EQ(ShortestDecimal(0.1f), "0.1");
  EXPECT_EQ(ShortestDecimal(float_from_bits(1)), "1e-45");
  EXPECT_EQ(ShortestDecimal(float_from_bits(0x7F7FFFFF)), "3.4028235e+38");
}

// The text reads back to the very pattern; but for an integer, which std::to_chars writes whole
// where that is no longer than scientific notation, it has at most 17 significant digits.
TEST(ShortestDecimal, ReadsBackThroughTheDecimalInput) {
  std::mt19937_64 random(20261220);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    const double d = double_from_bits(bits);
    if (std::isfinite(d)) {
      const std::string text = ShortestDecimal(d);
      EXPECT_EQ(Hex64(bits_of(ScanDecimal(text))), Hex64(bits)) << text;
      const std::string mantissa = text.substr(0, text.find('e'));
      int digits = 0;
      bool leading = true;
      for (const char c : mantissa) {
        if (c < '0' || c > '9' || (leading && c == '0')) continue;
        leading = false;
        ++digits;
      }
      if (text.find_first_of(".e") != std::string::npos) {
        EXPECT_LE(digits, 17) << text;
      }
    }
    const auto single = static_cast<std::uint32_t>(bits >> 32);
    const float f = float_from_bits(single);
    if (std::isfinite(f)) {
      EXPECT_EQ(Hex32(bits_of(static_cast<float>(ScanDecimal(ShortestDecimal(f))))), Hex32(single));
    }
  }
}

}  // namespace

}  // namespace kelvarin
