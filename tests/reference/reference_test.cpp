// The reference model on hand-worked values, so that verify's yardstick is pinned on its own.
#include <gtest/gtest.h>

#include <string>

#include "bit_patterns.h"
#include "recode_cases.h"
#include "recode_counts_text.h"
#include "reference_model.h"
#include "reference_recode.h"

namespace kelvarin {

namespace {

// The format a case's pattern is decoded from. The two 4-byte formats take the low half of the
// pattern, which Loaded cuts out with a cast.
enum class Load { kBinary64, kBinary32, kHfpLong, kHfpShort };

// One pattern to load and what the loaded value must give when read in each of the four formats.
// The read in the format it was loaded from is stated too, because it need not be the pattern
// itself: the binary64 NaN 0x7FF0000000000001 comes back as 0x7FF8000000000001.
struct ModelCase {
  Load load;
  std::uint64_t pattern;
  std::uint64_t binary64;
  std::uint32_t binary32;
  std::uint64_t hfpLong;
  std::uint32_t hfpShort;
};

reference::Value Loaded(const ModelCase& c) {
  switch (c.load) {
    case Load::kBinary64:
      return reference::FromBinary64(c.pattern);
    case Load::kBinary32:
      return reference::FromBinary32(static_cast<std::uint32_t>(c.pattern));
    case Load::kHfpLong:
      return reference::FromHfpLong(c.pattern);
    // Leaves the switch so that the function ends in a return on every path. There is no default,
    // which lets a compiler warn when an enumerator is added without a case.
    case Load::kHfpShort:
      break;
  }
  return reference::FromHfpShort(static_cast<std::uint32_t>(c.pattern));
}

class ReferenceModel : public testing::TestWithParam<ModelCase> {};

// Loads the value once and takes the four reads from that one value, so a wrong decoder tends to
// fail several lines and a wrong encoder one.
TEST_P(ReferenceModel, FourReads) {
  const ModelCase& c = GetParam();
  const reference::Reads r = reference::ReadsOf(Loaded(c));
  EXPECT_EQ(Hex64(r.binary64), Hex64(c.binary64));
  EXPECT_EQ(Hex32(r.binary32), Hex32(c.binary32));
  EXPECT_EQ(Hex64(r.hfpLong), Hex64(c.hfpLong));
  EXPECT_EQ(Hex32(r.hfpShort), Hex32(c.hfpShort));
}

// Sign 0, characteristic 127 and a fraction of all ones, just below 2^252. Positive overflow and
// infinity are expected as this, and so are NaNs of either sign; negative overflow and infinity
// keep their sign and give all ones.
constexpr std::uint64_t kLargest = 0x7FFFFFFFFFFFFFFF;
constexpr std::uint32_t kLargestShort = 0x7FFFFFFF;

// From binary64, each target follows its own rule: binary32 rounds to nearest even, System/360
// cuts toward zero, clamps at the top and gives +0 below its range. The sign of a zero is dropped
// there as well. Characteristic 0 is still written: 2^-256 is 1/16 x 16^-63, hence
// 0x0110000000000000, and a further factor of 1/16 gives characteristic 0 with the same fraction,
// not zero.
INSTANTIATE_TEST_SUITE_P(
    Binary64, ReferenceModel,
    testing::Values(
        ModelCase{Load::kBinary64, 0x0000000000000000, 0x0000000000000000, 0x00000000, 0, 0},
        ModelCase{Load::kBinary64, 0x8000000000000000, 0x8000000000000000, 0x80000000, 0, 0},
        ModelCase{Load::kBinary64, 0x3FF0000000000000, 0x3FF0000000000000, 0x3F800000,
                  0x4110000000000000, 0x41100000},  // 1
        ModelCase{Load::kBinary64, 0xC004000000000000, 0xC004000000000000, 0xC0200000,
                  0xC128000000000000, 0xC1280000},  // -2.5
        ModelCase{Load::kBinary64, 0x3FB999999999999A, 0x3FB999999999999A, 0x3DCCCCCD,
                  0x401999999999999A, 0x40199999},  // 0.1: binary32 up, short truncated
        ModelCase{Load::kBinary64, 0x400921FB54442D18, 0x400921FB54442D18, 0x40490FDB,
                  0x413243F6A8885A30, 0x413243F6},  // pi
        ModelCase{Load::kBinary64, 0x0010000000000000, 0x0010000000000000, 0x00000000, 0,
                  0},  // 2^-1022: below the long format's range
        ModelCase{Load::kBinary64, 0x0000000000000001, 0x0000000000000001, 0x00000000, 0, 0},
        ModelCase{Load::kBinary64, 0x3690000000000000, 0x3690000000000000, 0x00000000,
                  0x1B40000000000000, 0x1B400000},  // 2^-150: binary32 tie to even (zero)
        ModelCase{Load::kBinary64, 0x36A8000000000000, 0x36A8000000000000, 0x00000002,
                  0x1BC0000000000000, 0x1BC00000},  // 1.5 x 2^-149: tie to even (up)
        ModelCase{Load::kBinary64, 0x380FFFFFF0000000, 0x380FFFFFF0000000, 0x00800000,
                  0x213FFFFFE0000000, 0x213FFFFF},  // rounds up out of the subnormals
        ModelCase{Load::kBinary64, 0x47EFFFFFF0000000, 0x47EFFFFFF0000000, 0x7F800000,
                  0x60FFFFFF80000000, 0x60FFFFFF},  // binary32 rounds up to infinity
        ModelCase{Load::kBinary64, 0x7FEFFFFFFFFFFFFF, 0x7FEFFFFFFFFFFFFF, 0x7F800000, kLargest,
                  kLargestShort},
        ModelCase{Load::kBinary64, 0x7FF0000000000000, 0x7FF0000000000000, 0x7F800000, kLargest,
                  kLargestShort},
        ModelCase{Load::kBinary64, 0xFFF0000000000000, 0xFFF0000000000000, 0xFF800000,
                  0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},
        ModelCase{Load::kBinary64, 0x7FF0000000000001, 0x7FF8000000000001, 0x7FC00000, kLargest,
                  kLargestShort},  // signalling NaN comes back quiet
        ModelCase{Load::kBinary64, 0xFFF4000020000000, 0xFFFC000020000000, 0xFFE00001, kLargest,
                  kLargestShort},  // negative NaN: positive largest System/360 magnitude
        ModelCase{Load::kBinary64, 0x4FAFFFFFFFFFFFFF, 0x4FAFFFFFFFFFFFFF, 0x7F800000,
                  0x7FFFFFFFFFFFFFF8, 0x7FFFFFFF},  // largest double below 2^252
        ModelCase{Load::kBinary64, 0xCFB0000000000000, 0xCFB0000000000000, 0xFF800000,
                  0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},  // -2^252: clamped
        ModelCase{Load::kBinary64, 0x2FF0000000000000, 0x2FF0000000000000, 0x00000000,
                  0x0110000000000000, 0x01100000},  // 2^-256
        ModelCase{Load::kBinary64, 0xAFB0000000000000, 0xAFB0000000000000, 0x80000000,
                  0x8010000000000000, 0x80100000},  // -2^-260: characteristic 0, signed
        ModelCase{Load::kBinary64, 0x2FAFFFFFFFFFFFFF, 0x2FAFFFFFFFFFFFFF, 0x00000000, 0,
                  0}));  // just below 2^-260

// Widening to binary64 is exact, but the short System/360 format can lose up to three bits, as its
// leading hex digit may start with three zero bits. For 0x12340005 the significand 0xB40005 must
// move right by two to make the exponent a multiple of four: the long fraction begins 2D000140,
// the short one stops at 2D0001.
INSTANTIATE_TEST_SUITE_P(
    Binary32, ReferenceModel,
    testing::Values(ModelCase{Load::kBinary32, 0x80000000, 0x8000000000000000, 0x80000000, 0, 0},
                    ModelCase{Load::kBinary32, 0x00000001, 0x36A0000000000000, 0x00000001,
                              0x1B80000000000000, 0x1B800000},  // smallest subnormal, 2^-149
                    ModelCase{Load::kBinary32, 0x7F7FFFFF, 0x47EFFFFFE0000000, 0x7F7FFFFF,
                              0x60FFFFFF00000000, 0x60FFFFFF},  // largest single
                    ModelCase{Load::kBinary32, 0x7F800001, 0x7FF8000020000000, 0x7FC00001, kLargest,
                              kLargestShort},  // signalling NaN: payload on top, quiet
                    ModelCase{Load::kBinary32, 0x3DCCCCCD, 0x3FB99999A0000000, 0x3DCCCCCD,
                              0x40199999A0000000, 0x40199999},
                    ModelCase{Load::kBinary32, 0x12340005, 0x3A468000A0000000, 0x12340005,
                              0x2A2D000140000000, 0x2A2D0001}));

// Reading and writing the same format need not give the pattern back. Unnormalized input is
// normalized: 0x4101000000000000 is 16 x 1/256, written as 1/16 with characteristic 0x40.
// Characteristic 0 reads as zero whatever the fraction, although the binary64 cases above may
// write it. Of the 56 fraction bits binary64 keeps 53 by cutting, so 0x41FFFFFFFFFFFFFF stays
// below 16 there.
INSTANTIATE_TEST_SUITE_P(
    HfpLong, ReferenceModel,
    testing::Values(ModelCase{Load::kHfpLong, 0x4110000000000000, 0x3FF0000000000000, 0x3F800000,
                              0x4110000000000000, 0x41100000},
                    ModelCase{Load::kHfpLong, 0xC276A00000000000, 0xC05DA80000000000, 0xC2ED4000,
                              0xC276A00000000000, 0xC276A000},  // -118.625
                    ModelCase{Load::kHfpLong, 0x4101000000000000, 0x3FB0000000000000, 0x3D800000,
                              0x4010000000000000, 0x40100000},  // 1/16, unnormalized
                    ModelCase{Load::kHfpLong, 0x4100000000000001, 0x3CB0000000000000, 0x25800000,
                              0x3410000000000000, 0x34100000},  // 2^-52, unnormalized
                    ModelCase{Load::kHfpLong, 0x41FFFFFFFFFFFFFF, 0x402FFFFFFFFFFFFF, 0x41800000,
                              0x41FFFFFFFFFFFFFF,
                              0x41FFFFFF},  // binary64 truncated, binary32 rounds to 16
                    ModelCase{Load::kHfpLong, 0x7FFFFFFFFFFFFFFF, 0x4FAFFFFFFFFFFFFF, 0x7F800000,
                              kLargest, kLargestShort},
                    ModelCase{Load::kHfpLong, 0x8000000000000000, 0, 0, 0, 0},  // negative zero: +0
                    ModelCase{Load::kHfpLong, 0x0010000000000000, 0, 0, 0, 0},  // characteristic 0
                    ModelCase{Load::kHfpLong, 0xC100000000000000, 0, 0, 0, 0},  // fraction 0: +0
                    ModelCase{Load::kHfpLong, 0x0100000000000001, 0x2CB0000000000000, 0, 0,
                              0}));  // 2^-308: below the range, written as zero

// A short fraction has at most 24 bits, so these values reach binary32 without rounding. 0x199999
// shifted left by three is 0xCCCCC8, which gives 0x3DCCCCC8: the bits cut from 0.1 earlier do not
// return. The last case has a full fraction but characteristic 0, and so reads as zero.
INSTANTIATE_TEST_SUITE_P(HfpShort, ReferenceModel,
                         testing::Values(ModelCase{Load::kHfpShort, 0xC276A000, 0xC05DA80000000000,
                                                   0xC2ED4000, 0xC276A00000000000, 0xC276A000},
                                         ModelCase{Load::kHfpShort, 0x40199999, 0x3FB9999900000000,
                                                   0x3DCCCCC8, 0x4019999900000000, 0x40199999},
                                         ModelCase{Load::kHfpShort, 0x80000000, 0, 0, 0, 0},
                                         ModelCase{Load::kHfpShort, 0x00FFFFFF, 0, 0, 0, 0}));

// The model's recoding of one element on the hand-worked cases that also pin the engine: ties
// to even, carries into the next characteristic, rounding up to 2^252, into and out of the
// subnormals, NaN payloads, and the kinds of each.
class ReferenceRecode : public testing::TestWithParam<recode_cases::Case> {};

// Checks the pattern and the kinds together, since a right pattern can still be reported with the
// wrong kinds.
TEST_P(ReferenceRecode, PatternAndKinds) {
  const recode_cases::Case& c = GetParam();
  for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
    // A case is skipped under a rounding for which its expected result is not meant.
    if (!recode_cases::Holds(c, rounding)) continue;
    const reference::Recoded r = reference::RecodeElement(c.from, c.to, rounding, c.in);
    EXPECT_EQ(Hex64(r.pattern), Hex64(c.out)) << RoundingName(rounding);
    // Fresh for each rounding, so that the text compared below describes one element and not a
    // running sum.
    RecodeCounts counts;
    reference::AddTo(r.kinds, counts);
    EXPECT_EQ(CountsText(counts), CountsText(recode_cases::CountsOf(c.kinds)))
        << RoundingName(rounding);
  }
}

// Names each instance after its case. GoogleTest wants such names unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Recode, ReferenceRecode, testing::ValuesIn(recode_cases::kCases),
                         [](const auto& param) { return recode_cases::TestName(param.param); });

// binary64 to nearest where no recoding reaches: the subnormals and the overflow.
struct NearestCase {
  // With the exponent, the exact value significand x 2^exponent. The significand is a plain
  // integer and need not be normalized.
  reference::Uint128 significand;
  int exponent;
  std::uint64_t binary64;
};

class ReferenceBinary64Nearest : public testing::TestWithParam<NearestCase> {};

// Builds the value by hand instead of decoding a pattern, as these cases need significands of 54
// and 55 bits, more than binary64 holds.
TEST_P(ReferenceBinary64Nearest, Rounds) {
  reference::Value v;
  v.kind = reference::Value::Kind::kFinite;
  v.significand = GetParam().significand;
  v.exponent = GetParam().exponent;
  EXPECT_EQ(Hex64(reference::ToBinary64Nearest(v)), Hex64(GetParam().binary64));
  // Rounding must not depend on the sign, so the same magnitude is expected with the top bit set.
  // For the half unit that rounds to zero this means -0.
  v.negative = true;
  EXPECT_EQ(Hex64(reference::ToBinary64Nearest(v)),
            Hex64(GetParam().binary64 | UINT64_C(0x8000000000000000)));
}

// From here on neighbouring binary64 values are 2 apart, so an odd integer just above it is a tie.
constexpr std::uint64_t kTwoTo53 = UINT64_C(1) << 53;

// Ties and carries at both ends of the range. (2^53 - 1) x 2^-1075 is 2^52 - 0.5 units of 2^-1074,
// a tie that goes to the even 2^52 and so becomes the smallest normal number. 2^54 - 1 is a tie as
// well and carries to infinity, while (2^55 - 3) / 4 = 2^53 - 0.75 lies nearer to 2^53 - 1 and
// stays finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceBinary64Nearest,
    testing::Values(NearestCase{3, -1076, 0x0000000000000001},  // 0.75 units of 2^-1074: up
                    NearestCase{1, -1075, 0x0000000000000000},  // half a unit: to even, zero
                    NearestCase{3, -1075, 0x0000000000000002},  // 1.5 units: to even, up
                    NearestCase{5, -1075, 0x0000000000000002},  // 2.5 units: to even, down
                    NearestCase{kTwoTo53 - 1, -1075,
                                0x0010000000000000},                   // up out of the subnormals
                    NearestCase{kTwoTo53 + 1, 0, 0x4340000000000000},  // 2^53 + 1: tie to even
                    NearestCase{kTwoTo53 + 3, 0, 0x4340000000000002},  // 2^53 + 3: tie, up
                    NearestCase{2 * kTwoTo53 - 1, 1024 - 54,
                                0x7FF0000000000000},  // rounds up to 2^1024: infinity
                    NearestCase{4 * kTwoTo53 - 3, 1024 - 55,
                                0x7FEFFFFFFFFFFFFF}));  // 2^53 - 0.75 units: the largest

}  // namespace

}  // namespace kelvarin
