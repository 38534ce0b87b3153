// The fields, class and exact value of the four bit patterns.
#include <gtest/gtest.h>

#include "pattern_fields.h"

namespace kelvarin {

namespace {

TEST(PatternFields, Binary64) {
  const PatternFields tenth = DecodeBinary64(0x3FB999999999999A);
  EXPECT_EQ(tenth.sign, 0u);
  EXPECT_EQ(ExponentHex(tenth), "3FB");
  EXPECT_EQ(tenth.exponentField, 1019u);
  // 0x3FB is 1019, and 1019 - 1023 = -4.
  EXPECT_EQ(tenth.unbiasedExponent, -4);
  EXPECT_EQ(FractionHex(tenth), "999999999999A");

  const PatternFields subnormal = DecodeBinary64(0x8000000000000001);
  EXPECT_EQ(subnormal.kind, PatternClass::kSubnormal);
  EXPECT_EQ(subnormal.sign, 1u);
  // Field 0 shares the exponent of field 1, so this is -1022 and not 0 - 1023.
  EXPECT_EQ(subnormal.unbiasedExponent, -1022);

  // The fraction's top bit is clear (its first digit is 4, not 8), which makes the NaN signalling.
  const PatternFields nan = DecodeBinary64(0xFFF4000000000123);
  EXPECT_EQ(nan.kind, PatternClass::kSignallingNan);
  EXPECT_EQ(PayloadHex(nan), "4000000000123");
  EXPECT_FALSE(nan.unbiasedExponent.has_value());
  EXPECT_FALSE(nan.value.has_value());
}

TEST(PatternFields, Binary32) {
  const PatternFields f = DecodeBinary32(0x3DCCCCCD);
  EXPECT_EQ(ExponentHex(f), "7B");
  EXPECT_EQ(f.unbiasedExponent, -4);
  EXPECT_EQ(FractionHex(f), "4CCCCD");
  const PatternFields nan = DecodeBinary32(0x7FC00001);
  EXPECT_EQ(nan.kind, PatternClass::kQuietNan);
  // The fraction field is 400001; the payload leaves out the quiet bit.
  EXPECT_EQ(PayloadHex(nan), "000001");
  EXPECT_EQ(DecodeBinary32(0xFF800000).kind, PatternClass::kInfinity);
  EXPECT_EQ(DecodeBinary32(0x00000001).unbiasedExponent, -126);
}

TEST(PatternFields, SystemThreeSixty) {
  // The exponent counts powers of 16: 0x42 - 64 = 2, and 0.76A hex times 16^2 is 76.A hex, or
  // 118.625.
  const PatternFields minus = DecodeHfpLong(0xC276A00000000000);
  EXPECT_EQ(minus.sign, 1u);
  EXPECT_EQ(ExponentHex(minus), "42");
  EXPECT_EQ(minus.unbiasedExponent, 2);
  EXPECT_EQ(FractionHex(minus), "76A00000000000");
  EXPECT_EQ(minus.value->Fixed(), "-118.625");
  EXPECT_EQ(DecodeHfpShort(0x40100000).kind, PatternClass::kNormalized);
  // Unnormalized because the first hex digit of the fraction is zero, although the value is not.
  EXPECT_EQ(DecodeHfpShort(0x40010000).kind, PatternClass::kUnnormalized);
  // A zero fraction makes a zero, whatever the sign and characteristic hold.
  EXPECT_EQ(DecodeHfpShort(0xC1000000).kind, PatternClass::kZero);
  EXPECT_EQ(FractionHex(DecodeHfpShort(0x40010000)), "010000");
}

TEST(PatternFields, HexDigitsKeepLeadingZeros) {
  EXPECT_EQ(HexDigits(0x3FB, 4), "03FB");
  EXPECT_EQ(HexDigits(0, 3), "000");
  // All 64 bits are used, with the top bit set.
  EXPECT_EQ(HexDigits(0xFEDCBA9876543210, 16), "FEDCBA9876543210");
}

}  // namespace

}  // namespace kelvarin
