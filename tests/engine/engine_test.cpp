// The working value: IEEE 754 and System/360 loads and reads, checked bit for bit.
#include <gtest/gtest.h>

#include "bit_patterns.h"
#include "ext_real.h"

namespace {

void ExpectFields(const CExtReal& value, std::uint16_t signExp, std::uint64_t fraction) {
  EXPECT_EQ(Hex16(value.SignExp()), Hex16(signExp));
  EXPECT_EQ(Hex64(value.Fraction()), Hex64(fraction));
}

TEST(ExtReal, NewObjectIsPositiveZero) {
  const CExtReal value;
  ExpectFields(value, 0x0000, 0);
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(0));
  EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(0));
  EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(0));
  EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(0));
}

TEST(ExtReal, LoadReplacesWholeValueAndClearResets) {
  CExtReal value;
  value.SetDouble(double_from_bits(0xC004000000000000));
  value.SetHfp64(0x0010000000000000);  // characteristic 0: positive zero, nothing of -2.5 left
  ExpectFields(value, 0x0000, 0);
  value.SetDouble(double_from_bits(0x3FB999999999999A));
  value.Clear();
  ExpectFields(value, 0x0000, 0);
}

struct DoubleLoad {
  std::uint64_t loaded;
  std::uint16_t signExp;
  std::uint64_t fraction;
  std::uint64_t getDouble;
  std::uint32_t getSingle;
};

class SetDoubleTable : public testing::TestWithParam<DoubleLoad> {};

TEST_P(SetDoubleTable, FieldsAndReads) {
  const DoubleLoad& c = GetParam();
  CExtReal value;
  value.SetDouble(double_from_bits(c.loaded));
  ExpectFields(value, c.signExp, c.fraction);
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(c.getDouble));
  EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(c.getSingle));
}

INSTANTIATE_TEST_SUITE_P(
    Binary64, SetDoubleTable,
    testing::Values(
        DoubleLoad{0x0000000000000000, 0x0000, 0, 0x0000000000000000, 0x00000000},  // +0
        DoubleLoad{0x8000000000000000, 0x8000, 0, 0x8000000000000000, 0x80000000},  // -0
        DoubleLoad{0x3FF0000000000000, 0x3FFF, 0, 0x3FF0000000000000, 0x3F800000},  // 1
        DoubleLoad{0xC004000000000000, 0xC000, 0x4000000000000000, 0xC004000000000000,
                   0xC0200000},  // -2.5
        DoubleLoad{0x3FB999999999999A, 0x3FFB, 0x999999999999A000, 0x3FB999999999999A,
                   0x3DCCCCCD},  // 0.1, binary32 rounded up
        DoubleLoad{0x0010000000000000, 0x3C01, 0, 0x0010000000000000, 0x00000000},  // 2^-1022
        DoubleLoad{0x0000000000000001, 0x0000, 0x1000, 0x0000000000000001,
                   0x00000000},  // smallest subnormal
        DoubleLoad{0x800FFFFFFFFFFFFF, 0x8000, 0xFFFFFFFFFFFFF000, 0x800FFFFFFFFFFFFF,
                   0x80000000},  // largest negative subnormal
        DoubleLoad{0x3690000000000000, 0x3F69, 0, 0x3690000000000000,
                   0x00000000},  // 2^-150: tie, to even
        DoubleLoad{0x36A8000000000000, 0x3F6A, 0x8000000000000000, 0x36A8000000000000,
                   0x00000002},  // 1.5 x 2^-149: tie, to even (up)
        DoubleLoad{0x7FEFFFFFFFFFFFFF, 0x43FE, 0xFFFFFFFFFFFFF000, 0x7FEFFFFFFFFFFFFF,
                   0x7F800000},  // largest double: overflow
        DoubleLoad{0x7FF0000000000000, 0x43FF, 0, 0x7FF0000000000000, 0x7F800000},  // +inf
        DoubleLoad{0xFFF0000000000000, 0xC3FF, 0, 0xFFF0000000000000, 0xFF800000},  // -inf
        DoubleLoad{0x7FF8000000000000, 0x43FF, 0x8000000000000000, 0x7FF8000000000000,
                   0x7FC00000},  // quiet NaN
        DoubleLoad{0x7FF0000000000001, 0x43FF, 0x1000, 0x7FF8000000000001,
                   0x7FC00000},  // signalling NaN comes back quiet
        DoubleLoad{0xFFF4000020000000, 0xC3FF, 0x4000020000000000, 0xFFFC000020000000,
                   0xFFE00001}));  // negative signalling NaN with payload

struct SingleLoad {
  std::uint32_t loaded;
  std::uint16_t signExp;
  std::uint64_t fraction;
  std::uint64_t getDouble;
  std::uint32_t getSingle;
};

class SetSingleTable : public testing::TestWithParam<SingleLoad> {};

TEST_P(SetSingleTable, FieldsAndReads) {
  const SingleLoad& c = GetParam();
  CExtReal value;
  value.SetSingle(float_from_bits(c.loaded));
  ExpectFields(value, c.signExp, c.fraction);
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(c.getDouble));
  EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(c.getSingle));
}

INSTANTIATE_TEST_SUITE_P(
    Binary32, SetSingleTable,
    testing::Values(SingleLoad{0x80000000, 0x8000, 0, 0x8000000000000000, 0x80000000},  // -0
                    SingleLoad{0x3F800000, 0x3FFF, 0, 0x3FF0000000000000, 0x3F800000},  // 1
                    SingleLoad{0x00000001, 0x3F6A, 0, 0x36A0000000000000, 0x00000001},  // 2^-149
                    SingleLoad{0x007FFFFF, 0x3F80, 0xFFFFFC0000000000, 0x380FFFFFC0000000,
                               0x007FFFFF},  // largest single subnormal
                    SingleLoad{0x7F7FFFFF, 0x407E, 0xFFFFFE0000000000, 0x47EFFFFFE0000000,
                               0x7F7FFFFF},  // largest single
                    SingleLoad{0xFF800000, 0xC3FF, 0, 0xFFF0000000000000, 0xFF800000},  // -inf
                    SingleLoad{0x7F800001, 0x43FF, 0x8000020000000000, 0x7FF8000020000000,
                               0x7FC00001}));  // signalling NaN quieted on load

struct HfpWrite {
  std::uint64_t loaded;  // binary64 pattern given to SetDouble
  std::uint64_t hfp64;
  std::uint32_t hfp32;
};

class GetHfpTable : public testing::TestWithParam<HfpWrite> {};

TEST_P(GetHfpTable, LongAndShort) {
  const HfpWrite& c = GetParam();
  CExtReal value;
  value.SetDouble(double_from_bits(c.loaded));
  EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(c.hfp64));
  EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(c.hfp32));
}

INSTANTIATE_TEST_SUITE_P(
    Writing, GetHfpTable,
    testing::Values(
        HfpWrite{0x3FF0000000000000, 0x4110000000000000, 0x41100000},    // 1
        HfpWrite{0xBFF0000000000000, 0xC110000000000000, 0xC1100000},    // -1
        HfpWrite{0x3FE0000000000000, 0x4080000000000000, 0x40800000},    // 0.5
        HfpWrite{0x4059000000000000, 0x4264000000000000, 0x42640000},    // 100
        HfpWrite{0xC05DA80000000000, 0xC276A00000000000, 0xC276A000},    // -118.625
        HfpWrite{0x3FB999999999999A, 0x401999999999999A, 0x40199999},    // 0.1, truncated
        HfpWrite{0x400921FB54442D18, 0x413243F6A8885A30, 0x413243F6},    // pi
        HfpWrite{0x0000000000000000, 0x0000000000000000, 0x00000000},    // +0
        HfpWrite{0x8000000000000000, 0x0000000000000000, 0x00000000},    // -0 has no sign
        HfpWrite{0x0000000000000001, 0x0000000000000000, 0x00000000},    // subnormal
        HfpWrite{0x4FAFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFF8, 0x7FFFFFFF},    // largest below 2^252
        HfpWrite{0x2FF0000000000000, 0x0110000000000000, 0x01100000},    // 2^-256
        HfpWrite{0x2FB0000000000000, 0x0010000000000000, 0x00100000},    // 2^-260
        HfpWrite{0xAFB0000000000000, 0x8010000000000000, 0x80100000},    // -2^-260
        HfpWrite{0x2FD0000000000000, 0x0040000000000000, 0x00400000},    // 2^-258
        HfpWrite{0x3FEFFFFFFFFFFFFF, 0x40FFFFFFFFFFFFF8, 0x40FFFFFF}));  // c = -1: k = -1, r = 3

// Beyond the long format's range: clamped like the hardware's own conversion, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, GetHfpTable,
    testing::Values(HfpWrite{0x4FB0000000000000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // 2^252
                    HfpWrite{0xCFB0000000000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},  // -2^252
                    HfpWrite{0x54B249AD2594C37D, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // nearest 1e100
                    HfpWrite{0x7FEFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // largest double
                    HfpWrite{0x7FF0000000000000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // +inf
                    HfpWrite{0xFFF0000000000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},  // -inf
                    HfpWrite{0x7FF8000000000000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // quiet NaN
                    HfpWrite{0xFFF0000000000001, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // negative sNaN
                    HfpWrite{0x2FAFFFFFFFFFFFFF, 0x0000000000000000,
                             0x00000000},  // just below 2^-260
                    HfpWrite{0x2FA0000000000000, 0x0000000000000000, 0x00000000},    // 2^-261
                    HfpWrite{0x0010000000000000, 0x0000000000000000, 0x00000000}));  // 2^-1022

struct HfpRead {
  std::uint64_t loaded;
  std::uint16_t signExp;
  std::uint64_t fraction;
  std::uint64_t getDouble;
  std::uint64_t getHfp64;
};

class SetHfp64Table : public testing::TestWithParam<HfpRead> {};

TEST_P(SetHfp64Table, FieldsAndReads) {
  const HfpRead& c = GetParam();
  CExtReal value;
  value.SetHfp64(c.loaded);
  ExpectFields(value, c.signExp, c.fraction);
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(c.getDouble));
  EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(c.getHfp64));
}

INSTANTIATE_TEST_SUITE_P(
    Reading, SetHfp64Table,
    testing::Values(
        HfpRead{0x4110000000000000, 0x3FFF, 0, 0x3FF0000000000000, 0x4110000000000000},
        HfpRead{0xC276A00000000000, 0xC005, 0xDA80000000000000, 0xC05DA80000000000,
                0xC276A00000000000},
        HfpRead{0x4101000000000000, 0x3FFB, 0, 0x3FB0000000000000,
                0x4010000000000000},  // 1/16, unnormalized
        HfpRead{0x4100000000000001, 0x3FCB, 0, 0x3CB0000000000000,
                0x3410000000000000},  // 2^-52, unnormalized
        HfpRead{0x41FFFFFFFFFFFFFF, 0x4002, 0xFFFFFFFFFFFFFE00, 0x402FFFFFFFFFFFFF,
                0x41FFFFFFFFFFFFFF},  // binary64 truncated, not 16
        HfpRead{0x7FFFFFFFFFFFFFFF, 0x40FA, 0xFFFFFFFFFFFFFE00, 0x4FAFFFFFFFFFFFFF,
                0x7FFFFFFFFFFFFFFF},  // largest
        HfpRead{0x0100000000000001, 0x3ECB, 0, 0x2CB0000000000000,
                0x0000000000000000},  // smallest nonzero value: below the writable range
        HfpRead{0x0000000000000000, 0x0000, 0, 0x0000000000000000, 0x0000000000000000},
        HfpRead{0x8000000000000000, 0x0000, 0, 0x0000000000000000, 0x0000000000000000},
        HfpRead{0x0010000000000000, 0x0000, 0, 0x0000000000000000,
                0x0000000000000000},  // characteristic 0 reads as zero
        HfpRead{0x4100000000000000, 0x0000, 0, 0x0000000000000000,
                0x0000000000000000},  // fraction 0 reads as positive zero
        HfpRead{0xC100000000000000, 0x0000, 0, 0x0000000000000000, 0x0000000000000000}));

struct Hfp32Read {
  std::uint32_t loaded;
  std::uint16_t signExp;
  std::uint64_t fraction;
  std::uint64_t getDouble;
  std::uint64_t getHfp64;
};

class SetHfp32Table : public testing::TestWithParam<Hfp32Read> {};

TEST_P(SetHfp32Table, FieldsAndReads) {
  const Hfp32Read& c = GetParam();
  CExtReal value;
  value.SetHfp32(c.loaded);
  ExpectFields(value, c.signExp, c.fraction);
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(c.getDouble));
  EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(c.getHfp64));
  EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(static_cast<std::uint32_t>(c.getHfp64 >> 32)));
}

INSTANTIATE_TEST_SUITE_P(
    Reading, SetHfp32Table,
    testing::Values(
        Hfp32Read{0xC276A000, 0xC005, 0xDA80000000000000, 0xC05DA80000000000, 0xC276A00000000000},
        Hfp32Read{0x40199999, 0x3FFB, 0x9999900000000000, 0x3FB9999900000000, 0x4019999900000000},
        Hfp32Read{0x80000000, 0x0000, 0, 0x0000000000000000, 0x0000000000000000},
        Hfp32Read{0x41000000, 0x0000, 0, 0x0000000000000000, 0x0000000000000000}));

// Reads leave the value as it was, whatever their order.
TEST(ExtReal, ReadsDoNotChangeTheValue) {
  CExtReal value;
  value.SetDouble(double_from_bits(0x3FB999999999999A));
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(0x40199999));
    EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(0x3DCCCCCD));
    EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(0x401999999999999A));
    EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(0x3FB999999999999A));
  }
  ExpectFields(value, 0x3FFB, 0x999999999999A000);
}

}  // namespace
