// The array conversions against one working value per element, on edges and on random patterns.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include <kelvarin/bulk.h>
#include <kelvarin/ext_real.h>
#include "bit_patterns.h"

namespace kelvarin {

namespace {

// Edges of both formats: zeros, characteristic 0, unnormalized and all-zero fractions, the ends
// of the long format's range, subnormals, infinities and NaNs.
const std::vector<std::uint64_t> kEdges{
    0x0000000000000000, 0x8000000000000000, 0x0010000000000000, 0x0100000000000001,
    0x4100000000000000, 0xC100000000000000, 0x4101000000000000, 0x4100000000000001,
    0x41FFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x4110000000000000,
    0xC276A00000000000, 0x401999999999999A, 0x0000000000000001, 0x000FFFFFFFFFFFFF,
    0x0010000000000001, 0x2FB0000000000000, 0x2FAFFFFFFFFFFFFF, 0x2FF0000000000000,
    0x4FAFFFFFFFFFFFFF, 0x4FB0000000000000, 0xCFB0000000000000, 0x7FEFFFFFFFFFFFFF,
    0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000, 0xFFF8000000000001,
    0x7FF0000000000001, 0x3FF0000000000000, 0x400921FB54442D18, 0xBCB0000000000000,
};

std::vector<std::uint64_t> Patterns() {
  std::vector<std::uint64_t> patterns = kEdges;
  std::mt19937_64 rng(5);
  for (int i = 0; i < 200000; ++i) patterns.push_back(rng());
  // Exponents near the range's ends and near zero, where the rules change.
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    const std::uint64_t exponent = (bits >> 20) % 600 + 1023 - 300;
    patterns.push_back((bits & 0x800FFFFFFFFFFFFF) | exponent << 52);
  }
  return patterns;
}

TEST(Bulk, DoublesFromHfp64MatchesWorkingValue) {
  const std::vector<std::uint64_t> in = Patterns();
  std::vector<double> out(in.size());
  ASSERT_EQ(DoublesFromHfp64(in, out), RecodeStatus::kDone);
  for (std::size_t i = 0; i < in.size(); ++i) {
    CExtReal value;
    value.SetHfp64(in[i]);
    ASSERT_EQ(Hex64(bits_of(out[i])), Hex64(bits_of(value.GetDouble()))) << "from " << Hex64(in[i]);
  }
}

TEST(Bulk, Hfp64FromDoublesMatchesWorkingValue) {
  const std::vector<std::uint64_t> in = Patterns();
  std::vector<double> values(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) values[i] = double_from_bits(in[i]);
  std::vector<std::uint64_t> chosen(in.size());
  std::vector<std::uint64_t> portable(in.size());
  ASSERT_EQ(Hfp64FromDoubles(values, chosen), RecodeStatus::kDone);
  ASSERT_EQ(Hfp64FromDoublesPortable(values, portable), RecodeStatus::kDone);
  for (std::size_t i = 0; i < in.size(); ++i) {
    CExtReal value;
    value.SetDouble(values[i]);
    ASSERT_EQ(Hex64(chosen[i]), Hex64(value.GetHfp64())) << "from " << Hex64(in[i]);
    ASSERT_EQ(Hex64(portable[i]), Hex64(value.GetHfp64())) << "from " << Hex64(in[i]);
  }
}

// The short pair of seismic data: each element as one working value gives it (SetHfp32 then
// GetSingle; SetSingle then GetHfp32), with counts when asked for.
TEST(Bulk, ShortAndFloatsMatchWorkingValue) {
  std::vector<std::uint32_t> in;
  for (const std::uint64_t p : Patterns()) in.push_back(static_cast<std::uint32_t>(p >> 32));
  std::vector<float> floats(in.size());
  RecodeCounts counts;
  ASSERT_EQ(FloatsFromHfpShort(in, floats, Rounding::kTruncate, &counts), RecodeStatus::kDone);
  EXPECT_EQ(counts.elements, in.size());
  std::vector<std::uint32_t> back(in.size());
  ASSERT_EQ(HfpShortFromFloats(floats, back), RecodeStatus::kDone);
  for (std::size_t i = 0; i < in.size(); ++i) {
    CExtReal value;
    value.SetHfp32(in[i]);
    const float single = value.GetSingle();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(floats[i]), std::bit_cast<std::uint32_t>(single))
        << "from " << Hex64(in[i]);
    CExtReal again;
    again.SetSingle(single);
    ASSERT_EQ(back[i], again.GetHfp32()) << "from " << Hex64(in[i]);
  }
}

// Arrays of different lengths are refused, and the output is left as it was.
TEST(Bulk, DifferentLengthsAreRefused) {
  const std::vector<std::uint32_t> in{0x41100000, 0x42640000};
  std::vector<float> out(1, 5.0f);
  EXPECT_EQ(FloatsFromHfpShort(in, out), RecodeStatus::kOutputTooSmall);
  EXPECT_EQ(out[0], 5.0f);
}

}  // namespace

}  // namespace kelvarin
