// The working value: IEEE 754 and System/360 loads and reads, checked bit for bit.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include <kelvarin/ext_real.h>
#include "bit_patterns.h"

namespace kelvarin {

namespace {

// Compares the raw fields of the working value. signExp holds the sign in bit 15 and below it the
// exponent with bias 0x3FFF; fraction holds the bits after the leading 1, moved to the top of 64
// bits. -2.5 is -1.25 x 2^1, so signExp is 0x8000 + 0x3FFF + 1 = 0xC000 and fraction, for 0.25, is
// 0x4000000000000000.
void ExpectFields(const CExtReal& value, std::uint16_t signExp, std::uint64_t fraction) {
  EXPECT_EQ(Hex16(value.SignExp()), Hex16(signExp));
  EXPECT_EQ(Hex64(value.Fraction()), Hex64(fraction));
}

// The object is const, so this compiles only while the accessors used here are const methods.
TEST(ExtReal, NewObjectIsPositiveZero) {
  const CExtReal value;
  ExpectFields(value, 0x0000, 0);
  // Floating-point results are compared as bit patterns, since == takes -0.0 for +0.0 and finds a
  // NaN unequal to itself.
  EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(0));
  EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(0));
  EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(0));
  EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(0));
}

TEST(ExtReal, LoadReplacesWholeValueAndClearResets) {
  CExtReal value;
  // -2.5 leaves a sign, an exponent and a fraction that are all nonzero, so a field that the next
  // load fails to replace shows up.
  value.SetDouble(double_from_bits(0xC004000000000000));
  value.SetHfp64(0x0010000000000000);  // characteristic 0: positive zero, nothing of -2.5 left
  ExpectFields(value, 0x0000, 0);
  value.SetDouble(double_from_bits(0x3FB999999999999A));
  // 0.1 has left 0x3FFB and 0x999999999999A000; Clear has to bring both back to the state of a new
  // object.
  value.Clear();
  ExpectFields(value, 0x0000, 0);
}

enum class Load { kSetDouble, kSetSingle, kSetHfp64, kSetHfp32 };

// The text becomes part of a test name, where GoogleTest accepts letters, digits and underscores.
// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a load is added.
const char* LoadName(Load load) {
  switch (load) {
    case Load::kSetDouble:
      return "SetDouble";
    case Load::kSetSingle:
      return "SetSingle";
    case Load::kSetHfp64:
      return "SetHfp64";
    case Load::kSetHfp32:
      return "SetHfp32";
  }
  return "?";
}

// Decides how wide a pattern is printed and whether the test demands an empty high half, so a
// further 32-bit load has to be added here too.
bool Is32Bit(Load load) {
  return load == Load::kSetSingle || load == Load::kSetHfp32;
}

// One load of a pattern into a new working value, the fields it leaves and what each read gives.
// A row checks only what it states: kUnchecked marks the rest.
struct LoadCase {
  // Must be unique within one load, not in the whole table: One occurs under three loads and gives
  // SetDouble_One, SetSingle_One and SetHfp64_One.
  const char* name;  // with the load, the test's name
  Load load;
  std::uint64_t pattern;  // a 32-bit load takes the low half
  std::optional<std::uint16_t> signExp;
  std::optional<std::uint64_t> fraction;
  std::optional<std::uint64_t> getDouble;
  std::optional<std::uint32_t> getSingle;
  // The expected pattern follows from the binary exponent c = 4k + r, with r from 0 to 3: the
  // characteristic is 0x41 + k, and the first digit holds the leading 1 shifted left by r. 118.625
  // is about 1.85 x 2^6, so k = 1 and r = 2: characteristic 0x42, first digit 7.
  std::optional<std::uint64_t> getHfp64;
  std::optional<std::uint32_t> getHfp32;
};

// A nullopt_t converts to an optional of any type, so this one name fits the 16-, 32- and 64-bit
// columns.
constexpr std::nullopt_t kUnchecked = std::nullopt;

// GoogleTest finds this overload through the namespace of LoadCase and uses it to print a
// parameter; without it, a failure would show the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << LoadName(c.load) << "("
      << (Is32Bit(c.load) ? Hex32(static_cast<std::uint32_t>(c.pattern)) : Hex64(c.pattern)) << ")";
}

std::string CaseName(const testing::TestParamInfo<LoadCase>& info) {
  return std::string(LoadName(info.param.load)) + "_" + info.param.name;
}

using enum Load;

// The System/360 limits follow from the characteristic's seven bits, 0 to 127. 2^252 has k = 63
// and would need 65 + 63 = 128, so the largest magnitude is expected. 2^-260 has k = -65 and just
// fits with 0; 2^-261 has k = -66, would need -1 and becomes zero. A nonzero pattern with
// characteristic 0 can thus be written, but the load rows read it as zero.
constexpr LoadCase kLoads[] = {
    // binary64: exact, a subnormal kept under E = 0, an infinity or NaN under E = 0x43FF.
    {"PlusZero", kSetDouble, 0x0000000000000000, 0x0000, 0, 0x0000000000000000, 0x00000000,
     0x0000000000000000, 0x00000000},
    {"MinusZero", kSetDouble, 0x8000000000000000, 0x8000, 0, 0x8000000000000000, 0x80000000,
     0x0000000000000000, 0x00000000},  // System/360 zero has no sign
    {"One", kSetDouble, 0x3FF0000000000000, 0x3FFF, 0, 0x3FF0000000000000, 0x3F800000,
     0x4110000000000000, 0x41100000},
    {"MinusTwoAndAHalf", kSetDouble, 0xC004000000000000, 0xC000, 0x4000000000000000,
     0xC004000000000000, 0xC0200000, kUnchecked, kUnchecked},
    {"OneTenth", kSetDouble, 0x3FB999999999999A, 0x3FFB, 0x999999999999A000, 0x3FB999999999999A,
     0x3DCCCCCD, 0x401999999999999A, 0x40199999},  // binary32 rounded up, System/360 truncated
    {"TwoToMinus1022", kSetDouble, 0x0010000000000000, 0x3C01, 0, 0x0010000000000000, 0x00000000,
     0x0000000000000000, 0x00000000},  // below the System/360 range
    {"SmallestSubnormal", kSetDouble, 0x0000000000000001, 0x0000, 0x1000, 0x0000000000000001,
     0x00000000, 0x0000000000000000, 0x00000000},
    {"LargestNegativeSubnormal", kSetDouble, 0x800FFFFFFFFFFFFF, 0x8000, 0xFFFFFFFFFFFFF000,
     0x800FFFFFFFFFFFFF, 0x80000000, kUnchecked, kUnchecked},
    {"TwoToMinus150", kSetDouble, 0x3690000000000000, 0x3F69, 0, 0x3690000000000000, 0x00000000,
     kUnchecked, kUnchecked},  // binary32 tie, to even
    {"OneAndAHalfTimesTwoToMinus149", kSetDouble, 0x36A8000000000000, 0x3F6A, 0x8000000000000000,
     0x36A8000000000000, 0x00000002, kUnchecked, kUnchecked},  // binary32 tie, to even (up)
    {"LargestDouble", kSetDouble, 0x7FEFFFFFFFFFFFFF, 0x43FE, 0xFFFFFFFFFFFFF000,
     0x7FEFFFFFFFFFFFFF, 0x7F800000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},  // both overflow
    {"PlusInfinity", kSetDouble, 0x7FF0000000000000, 0x43FF, 0, 0x7FF0000000000000, 0x7F800000,
     0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},
    {"MinusInfinity", kSetDouble, 0xFFF0000000000000, 0xC3FF, 0, 0xFFF0000000000000, 0xFF800000,
     0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},
    {"QuietNaN", kSetDouble, 0x7FF8000000000000, 0x43FF, 0x8000000000000000, 0x7FF8000000000000,
     0x7FC00000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},
    {"SignallingNaN", kSetDouble, 0x7FF0000000000001, 0x43FF, 0x1000, 0x7FF8000000000001,
     0x7FC00000, kUnchecked, kUnchecked},  // comes back quiet
    {"NegativeSignallingNaNWithPayload", kSetDouble, 0xFFF4000020000000, 0xC3FF, 0x4000020000000000,
     0xFFFC000020000000, 0xFFE00001, kUnchecked, kUnchecked},

    // System/360 writing: truncated toward zero, the first hexadecimal digit not 0.
    {"MinusOne", kSetDouble, 0xBFF0000000000000, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0xC110000000000000, 0xC1100000},
    {"OneHalf", kSetDouble, 0x3FE0000000000000, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0x4080000000000000, 0x40800000},
    {"Hundred", kSetDouble, 0x4059000000000000, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0x4264000000000000, 0x42640000},
    {"Minus118Point625", kSetDouble, 0xC05DA80000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0xC276A00000000000, 0xC276A000},
    {"Pi", kSetDouble, 0x400921FB54442D18, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0x413243F6A8885A30, 0x413243F6},
    {"LargestBelowTwoTo252", kSetDouble, 0x4FAFFFFFFFFFFFFF, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x7FFFFFFFFFFFFFF8, 0x7FFFFFFF},
    {"TwoToMinus256", kSetDouble, 0x2FF0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x0110000000000000, 0x01100000},
    {"TwoToMinus260", kSetDouble, 0x2FB0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x0010000000000000, 0x00100000},
    {"MinusTwoToMinus260", kSetDouble, 0xAFB0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x8010000000000000, 0x80100000},
    {"TwoToMinus258", kSetDouble, 0x2FD0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x0040000000000000, 0x00400000},
    {"JustBelowOne", kSetDouble, 0x3FEFFFFFFFFFFFFF, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0x40FFFFFFFFFFFFF8, 0x40FFFFFF},  // c = -1: k = -1, r = 3

    // Beyond the System/360 range: clamped like the hardware's own conversion, not wrapped.
    {"TwoTo252", kSetDouble, 0x4FB0000000000000, kUnchecked, kUnchecked, kUnchecked, kUnchecked,
     0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},
    {"MinusTwoTo252", kSetDouble, 0xCFB0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},
    {"NearestTenTo100", kSetDouble, 0x54B249AD2594C37D, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},
    {"NegativeSignallingNaN", kSetDouble, 0xFFF0000000000001, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF},
    {"JustBelowTwoToMinus260", kSetDouble, 0x2FAFFFFFFFFFFFFF, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x0000000000000000, 0x00000000},
    {"TwoToMinus261", kSetDouble, 0x2FA0000000000000, kUnchecked, kUnchecked, kUnchecked,
     kUnchecked, 0x0000000000000000, 0x00000000},

    // binary32: through the processor's exact widening, which quiets a signalling NaN.
    {"MinusZero", kSetSingle, 0x80000000, 0x8000, 0, 0x8000000000000000, 0x80000000, kUnchecked,
     kUnchecked},
    {"One", kSetSingle, 0x3F800000, 0x3FFF, 0, 0x3FF0000000000000, 0x3F800000, kUnchecked,
     kUnchecked},
    {"TwoToMinus149", kSetSingle, 0x00000001, 0x3F6A, 0, 0x36A0000000000000, 0x00000001, kUnchecked,
     kUnchecked},
    {"LargestSubnormal", kSetSingle, 0x007FFFFF, 0x3F80, 0xFFFFFC0000000000, 0x380FFFFFC0000000,
     0x007FFFFF, kUnchecked, kUnchecked},
    {"LargestSingle", kSetSingle, 0x7F7FFFFF, 0x407E, 0xFFFFFE0000000000, 0x47EFFFFFE0000000,
     0x7F7FFFFF, kUnchecked, kUnchecked},
    {"MinusInfinity", kSetSingle, 0xFF800000, 0xC3FF, 0, 0xFFF0000000000000, 0xFF800000, kUnchecked,
     kUnchecked},
    {"SignallingNaN", kSetSingle, 0x7F800001, 0x43FF, 0x8000020000000000, 0x7FF8000020000000,
     0x7FC00001, kUnchecked, kUnchecked},  // quieted on load

    // System/360 long: exact; a characteristic of 0 or a fraction of 0 reads as positive zero.
    {"One", kSetHfp64, 0x4110000000000000, 0x3FFF, 0, 0x3FF0000000000000, kUnchecked,
     0x4110000000000000, kUnchecked},
    {"Minus118Point625", kSetHfp64, 0xC276A00000000000, 0xC005, 0xDA80000000000000,
     0xC05DA80000000000, kUnchecked, 0xC276A00000000000, kUnchecked},
    {"OneSixteenthUnnormalized", kSetHfp64, 0x4101000000000000, 0x3FFB, 0, 0x3FB0000000000000,
     kUnchecked, 0x4010000000000000, kUnchecked},
    {"TwoToMinus52Unnormalized", kSetHfp64, 0x4100000000000001, 0x3FCB, 0, 0x3CB0000000000000,
     kUnchecked, 0x3410000000000000, kUnchecked},
    {"TruncatedToBinary64", kSetHfp64, 0x41FFFFFFFFFFFFFF, 0x4002, 0xFFFFFFFFFFFFFE00,
     0x402FFFFFFFFFFFFF, kUnchecked, 0x41FFFFFFFFFFFFFF, kUnchecked},  // not rounded to 16
    {"Largest", kSetHfp64, 0x7FFFFFFFFFFFFFFF, 0x40FA, 0xFFFFFFFFFFFFFE00, 0x4FAFFFFFFFFFFFFF,
     kUnchecked, 0x7FFFFFFFFFFFFFFF, kUnchecked},
    {"SmallestNonzero", kSetHfp64, 0x0100000000000001, 0x3ECB, 0, 0x2CB0000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},  // below the writable range
    {"PlusZero", kSetHfp64, 0x0000000000000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},
    {"MinusZero", kSetHfp64, 0x8000000000000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},
    {"CharacteristicZero", kSetHfp64, 0x0010000000000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},
    {"FractionZero", kSetHfp64, 0x4100000000000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},
    {"MinusFractionZero", kSetHfp64, 0xC100000000000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, kUnchecked},

    // System/360 short: the high half of a long pattern.
    {"Minus118Point625", kSetHfp32, 0xC276A000, 0xC005, 0xDA80000000000000, 0xC05DA80000000000,
     kUnchecked, 0xC276A00000000000, 0xC276A000},
    {"NearOneTenth", kSetHfp32, 0x40199999, 0x3FFB, 0x9999900000000000, 0x3FB9999900000000,
     kUnchecked, 0x4019999900000000, 0x40199999},
    {"MinusZero", kSetHfp32, 0x80000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, 0x00000000},
    {"FractionZero", kSetHfp32, 0x41000000, 0x0000, 0, 0x0000000000000000, kUnchecked,
     0x0000000000000000, 0x00000000},
};

class LoadTable : public testing::TestWithParam<LoadCase> {};

// Loads once and then makes the stated reads on the same object, so a read that disturbed the
// value could also fail the ones after it. The checks are EXPECT, which lets one run report each
// wrong result of a row.
TEST_P(LoadTable, FieldsAndReads) {
  const LoadCase& c = GetParam();
  // Guards the table: the cast below drops the upper 32 bits, so a 64-bit pattern in a 32-bit row
  // would otherwise test another value without notice.
  ASSERT_TRUE(!Is32Bit(c.load) || c.pattern >> 32 == 0) << "a 32-bit load of a 64-bit pattern";
  const auto low = static_cast<std::uint32_t>(c.pattern);
  CExtReal value;
  switch (c.load) {
    case Load::kSetDouble:
      // A normal exponent is rebiased by 0x3C00, from 0x3FF to 0x3FFF for 1.0, and an infinity's
      // 0x7FF becomes 0x43FF. The 52 fraction bits move up by 12, so the smallest subnormal has
      // exponent 0 and fraction 0x1000.
      value.SetDouble(double_from_bits(c.pattern));
      break;
    case Load::kSetSingle:
      // For 0x7F800001 the row expects two fraction bits: the quiet bit at the top, and the
      // payload bit moved up by 41 to 0x0000020000000000.
      value.SetSingle(float_from_bits(low));
      break;
    case Load::kSetHfp64:
      // Unnormalized input comes out normalized: 0x4101000000000000 is 16 x 1/256 = 1/16, so its
      // row expects exponent 0x3FFF - 4 = 0x3FFB, and GetHfp64 gives 0x4010000000000000 instead of
      // the pattern that went in.
      value.SetHfp64(c.pattern);
      break;
    case Load::kSetHfp32:
      value.SetHfp32(low);
      break;
  }
  // Asks whether the row states a value, not whether that value is nonzero: an expected 0x0000 is
  // compared too.
  if (c.signExp) {
    EXPECT_EQ(Hex16(value.SignExp()), Hex16(*c.signExp));
  }
  if (c.fraction) {
    EXPECT_EQ(Hex64(value.Fraction()), Hex64(*c.fraction));
  }
  if (c.getDouble) {
    EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(*c.getDouble));
  }
  if (c.getSingle) {
    EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(*c.getSingle));
  }
  if (c.getHfp64) {
    EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(*c.getHfp64));
  }
  if (c.getHfp32) {
    EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(*c.getHfp32));
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadTable, testing::ValuesIn(kLoads), CaseName);

// Reads leave the value as it was, whatever their order.
TEST(ExtReal, ReadsDoNotChangeTheValue) {
  CExtReal value;
  // 0.1 fits neither binary32 nor the short format, so each narrow read has to give up bits, and
  // one that stored its result back would be noticed.
  value.SetDouble(double_from_bits(0x3FB999999999999A));
  // With the narrow reads first, a value cut to 0x40199999 would make GetDouble return
  // 0x3FB9999900000000 in the same pass. The second pass puts each read after all the others.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Hex32(value.GetHfp32()), Hex32(0x40199999));
    EXPECT_EQ(Hex32(bits_of(value.GetSingle())), Hex32(0x3DCCCCCD));
    EXPECT_EQ(Hex64(value.GetHfp64()), Hex64(0x401999999999999A));
    EXPECT_EQ(Hex64(bits_of(value.GetDouble())), Hex64(0x3FB999999999999A));
  }
  // Looks at the fields themselves, since a change in bits that no read uses would pass the loop.
  ExpectFields(value, 0x3FFB, 0x999999999999A000);
}

}  // namespace

}  // namespace kelvarin
