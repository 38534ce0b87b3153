// The generic path of Recode: each family's decode and encode on hand-worked patterns and values,
// byte layouts that are neither order, and the kernels against the generic path.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "codec.h"
#include "recode_counts_text.h"
#include "recode_elements.h"
#include "recode_generic.h"
#include "recode_loops.h"
#include "recode_outcomes.h"

namespace kelvarin {

namespace {

using recode::Direction;
using recode::ExactValue;
using recode::Uint128;
using Class = ExactValue::Class;
using enum ArrayFormat;

// The 128-bit value goes out as two 64-bit halves, since printf has no conversion for so wide an
// integer. The text takes 2 + 32 characters and the closing null, 35 in all, so 40 is room enough.
std::string Hex(Uint128 x) {
  char text[40];
  std::snprintf(text, sizeof text, "0x%016llX%016llX", static_cast<unsigned long long>(x >> 64),
                static_cast<unsigned long long>(x));
  return text;
}

// A format's name as a part of a test's name.
std::string NamePart(ArrayFormat format) {
  // GoogleTest takes only letters, digits and underscores in the name of a parameterized test, so
  // each hyphen has to go before the name is used.
  std::string name = FormatName(format);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// Outcome bits by name, for messages.
std::string FlagsText(std::uint32_t flags) {
  // The flags pass through a tally of their own into fresh counts, so a failed comparison prints
  // outcomes by name instead of a bit mask. Both sides of a comparison must go through here, since
  // the text is all that is compared.
  RecodeCounts counts;
  recode::Tally<> tally;
  tally.Add(flags);
  tally.AddTo(counts, 1);
  return CountsText(counts);
}

// One pattern and the exact value it must decode to. A finite value is significand * 2^exponent
// with an integer significand: binary64 1.0 is 2^52 with exponent -52, the hidden bit included.
struct DecodeCase {
  const char* name;
  ArrayFormat format;
  std::uint64_t pattern;
  Class kind;
  bool negative;
  std::uint64_t significand;  // of a number
  int exponent;
  // The payload is aligned to the top, with the bit just below the quiet bit at bit 127. For
  // binary32 0xFF800001 the only payload bit is fraction bit 0, 21 places below bit 21, so it
  // lands at bit 63 - 21 = 42 of this half.
  std::uint64_t payloadTop;  // of a NaN: the payload's high 64 bits
  bool quiet;
  // Outcomes known from the source alone, before a target is chosen, such as a dropped zero sign
  // or an unnormalized fraction.
  std::uint32_t notes;
};

// clang-format off
constexpr DecodeCase kDecodeCases[] = {
  {"One", kBinary64, 0x3FF0000000000000, Class::kFinite, false, UINT64_C(1) << 52, -52, 0, false, 0},
  {"SmallestSubnormal", kBinary64, 0x0000000000000001, Class::kFinite, false, 1, -1074, 0, false, 0},
  {"MinusZero", kBinary64, 0x8000000000000000, Class::kZero, true, 0, 0, 0, false, 0},
  {"MinusInfinity", kBinary64, 0xFFF0000000000000, Class::kInfinity, true, 0, 0, 0, false, 0},
  // The payload's last bit, 51 bits below the quiet bit's place, lands at bit 77.
  {"QuietNaN", kBinary64, 0x7FF8000000000001, Class::kNaN, false, 0, 0, UINT64_C(1) << 13, true, 0},
  {"SignallingNaN", kBinary64, 0x7FF4000000000000, Class::kNaN, false, 0, 0, UINT64_C(1) << 63, false, kNanQuieted},
  {"One", kBinary32, 0x3F800000, Class::kFinite, false, 0x800000, -23, 0, false, 0},
  {"LargestSubnormal", kBinary32, 0x007FFFFF, Class::kFinite, false, 0x7FFFFF, -149, 0, false, 0},
  {"NegativeSignallingNaN", kBinary32, 0xFF800001, Class::kNaN, true, 0, 0, UINT64_C(1) << 42, false, kNanQuieted},
  {"MinusOneHundredEighteen", kHfpShort, 0xC276A000, Class::kFinite, true, 0x76A000, -16, 0, false, 0},
  {"NegativeZero", kHfpShort, 0x80000000, Class::kZero, false, 0, 0, 0, false, kZeroSignDropped},
  {"NegativeFractionZero", kHfpShort, 0xC1000000, Class::kZero, false, 0, 0, 0, false, kZeroSignDropped},
  {"CharacteristicZero", kHfpShort, 0x80100000, Class::kZero, false, 0, 0, 0, false, kCharacteristicZeroRead},
  {"CharacteristicZeroUnnormalized", kHfpShort, 0x00010000, Class::kZero, false, 0, 0, 0, false, kCharacteristicZeroRead | kUnnormalized},
  {"Unnormalized", kHfpLong, 0x4100000000000001, Class::kFinite, false, 1, -52, 0, false, kUnnormalized},
  {"Largest", kHfpLong, 0x7FFFFFFFFFFFFFFF, Class::kFinite, false, 0x00FFFFFFFFFFFFFF, 196, 0, false, 0},
};
// clang-format on

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << FormatName(c.format) << " " << ElementHex(c.format, c.pattern);
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ExactValue) {
  const DecodeCase& c = GetParam();
  // The call needs its namespace: inside the test the plain name means the fixture class.
  const ExactValue v = recode::Decode(FormatOf(c.format), c.pattern);
  EXPECT_EQ(static_cast<int>(v.kind), static_cast<int>(c.kind));
  EXPECT_EQ(v.negative, c.negative);
  EXPECT_EQ(FlagsText(v.notes), FlagsText(c.notes));
  // Significand and exponent are compared for finite values only, payload and quiet bit for NaNs
  // only. For zeros and infinities the kind, sign and notes are the whole check.
  if (c.kind == Class::kFinite) {
    EXPECT_EQ(Hex(v.significand), Hex(c.significand));
    EXPECT_EQ(v.exponent, c.exponent);
  }
  if (c.kind == Class::kNaN) {
    // The expected payload has its low 64 bits clear, so a stray bit down there fails the
    // comparison too.
    EXPECT_EQ(Hex(v.payload), Hex(Uint128{c.payloadTop} << 64));
    EXPECT_EQ(v.quiet, c.quiet);
  }
}

// Test names must be unique, and case names such as One recur, so the format's name goes in front.
// The replacement works by position: it turns the fourth character, whatever it is, into an
// underscore and leaves the others alone.
INSTANTIATE_TEST_SUITE_P(Recode, Decode, testing::ValuesIn(kDecodeCases), [](const auto& param) {
  return std::string(FormatOf(param.param.format).name).replace(3, 1, "_") + "_" + param.param.name;
});

// One exact value, the direction to round it in, and the pattern and flags that must come out. The
// value is built by hand, so encoding is checked without relying on decoding.
struct EncodeCase {
  const char* name;
  ArrayFormat format;
  Direction direction;
  Class kind;
  bool negative;
  std::uint64_t significand;  // of a number; of a NaN, the payload's high 64 bits
  int exponent;
  // Says that nonzero bits were already lost below the significand. The CutBefore case has
  // significand 1 and exponent 0, which binary64 holds exactly as 1.0, yet it must be flagged as
  // rounded because of this.
  bool cut;
  // Flags handed over with the value. The expected flags below name the full outcome, so a note
  // that must survive encoding, such as kUnnormalized, stands in both columns.
  std::uint32_t notes;
  std::uint64_t pattern;
  std::uint32_t flags;
};

// Ties go to the even neighbour. In binary32, 2^-150 is half the smallest subnormal and goes to 0,
// while 3 * 2^-150 lies midway between 1 and 2 units of 2^-149 and goes to 2.
constexpr Direction kNearest = Direction::kNearestEven;
// Overflow depends on the value and not on the resulting pattern. In binary32, (2^25 - 1) * 2^103
// is cut to the largest finite number and counts as rounded; 2^128 gives the same magnitude but
// counts as overflowed. To nearest, the first carries to 2^128 and overflows as well.
constexpr Direction kTowardZero = Direction::kTowardZero;
// An inexact subnormal result carries both bits.
constexpr std::uint32_t kSubnormal = kRounded | kUnderflowedToSubnormal;

// clang-format off
constexpr EncodeCase kEncodeCases[] = {
  {"TwoToMinus150TieToZero", kBinary32, kNearest, Class::kFinite, false, 1, -150, false, 0, 0x00000000, kUnderflowedToZero},
  {"ThreeTimesTwoToMinus150TieUp", kBinary32, kNearest, Class::kFinite, false, 3, -150, false, 0, 0x00000002, kSubnormal},
  {"LargestSubnormalAndHalfToNormal", kBinary32, kNearest, Class::kFinite, false, 0xFFFFFF, -150, false, 0, 0x00800000, kRounded},
  {"JustBelowTwoTo128", kBinary32, kNearest, Class::kFinite, true, (UINT64_C(1) << 25) - 1, 103, false, 0, 0xFF800000, kOverflowed},
  {"JustBelowTwoTo128", kBinary32, kTowardZero, Class::kFinite, true, (UINT64_C(1) << 25) - 1, 103, false, 0, 0xFF7FFFFF, kRounded},
  {"TwoTo128", kBinary32, kTowardZero, Class::kFinite, false, 1, 128, false, 0, 0x7F7FFFFF, kOverflowed},
  {"FiftySevenBitsTowardZero", kBinary64, kTowardZero, Class::kFinite, false, (UINT64_C(1) << 57) - 1, 0, false, 0, 0x437FFFFFFFFFFFFF, kRounded},
  {"FiftySevenBitsCarry", kBinary64, kNearest, Class::kFinite, false, (UINT64_C(1) << 57) - 1, 0, false, 0, 0x4380000000000000, kRounded},
  {"CutBefore", kBinary64, kNearest, Class::kFinite, false, 1, 0, true, 0, 0x3FF0000000000000, kRounded},
  {"UnnormalizedNoted", kBinary64, kNearest, Class::kFinite, false, 1, -52, false, kUnnormalized, 0x3CB0000000000000, kUnnormalized},
  {"MinusZero", kBinary64, kNearest, Class::kZero, true, 0, 0, false, 0, 0x8000000000000000, 0},
  {"SignallingNaNNarrowed", kBinary32, kNearest, Class::kNaN, true, UINT64_C(0xFFFFFFFFFFFFE000), 0, false, kNanQuieted, 0xFFFFFFFF, kNanQuieted | kNanPayloadTruncated},
  {"NaNWidened", kBinary64, kNearest, Class::kNaN, false, UINT64_C(0xFFFFFC0000000000), 0, false, kNanQuieted, 0x7FFFFFFFE0000000, kNanQuieted},
  {"LargestRoundsOver", kHfpShort, kNearest, Class::kFinite, false, (UINT64_C(1) << 25) - 1, 227, false, 0, 0x7FFFFFFF, kOverflowed},
  {"LargestTruncated", kHfpShort, kTowardZero, Class::kFinite, true, (UINT64_C(1) << 25) - 1, 227, false, 0, 0xFFFFFFFF, kRounded},
  {"TwoTo252", kHfpShort, kTowardZero, Class::kFinite, false, 1, 252, false, 0, 0x7FFFFFFF, kOverflowed},
  {"TwoToMinus260", kHfpShort, kNearest, Class::kFinite, false, 1, -260, false, 0, 0x00100000, kCharacteristicZeroWritten},
  {"JustBelowTwoToMinus260", kHfpShort, kNearest, Class::kFinite, true, (UINT64_C(1) << 25) - 1, -285, false, 0, 0x00000000, kUnderflowedToZero},
  {"CarryToNextCharacteristic", kHfpShort, kNearest, Class::kFinite, false, (UINT64_C(1) << 25) - 1, -25, false, 0, 0x41100000, kRounded},
  {"SameTruncated", kHfpShort, kTowardZero, Class::kFinite, false, (UINT64_C(1) << 25) - 1, -25, false, 0, 0x40FFFFFF, kRounded},
  {"MinusZero", kHfpLong, kNearest, Class::kZero, true, 0, 0, false, 0, 0x0000000000000000, kZeroSignDropped},
  {"MinusInfinity", kHfpLong, kNearest, Class::kInfinity, true, 0, 0, false, 0, 0xFFFFFFFFFFFFFFFF, kOverflowed},
  {"SignallingNaN", kHfpLong, kNearest, Class::kNaN, true, 1, 0, false, kNanQuieted, 0x7FFFFFFFFFFFFFFF, kNanAsLargest},
  {"Pi", kHfpLong, kTowardZero, Class::kFinite, false, 0x1921FB54442D18, -51, false, 0, 0x413243F6A8885A30, 0},
};
// clang-format on

void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << FormatName(c.format) << " " << c.name;
}

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, PatternAndOutcome) {
  const EncodeCase& c = GetParam();
  ExactValue v;
  v.kind = c.kind;
  v.negative = c.negative;
  v.cut = c.cut;
  v.notes = c.notes;
  if (c.kind == Class::kNaN) {
    // For a NaN the significand column holds the payload's high half, so it is shifted into place
    // here, and the exponent column goes unused.
    v.payload = Uint128{c.significand} << 64;
    // The table has no column for the quiet bit: a note that the NaN was quieted means that the
    // source was signalling.
    v.quiet = (c.notes & kNanQuieted) == 0;
  } else {
    v.significand = c.significand;
    v.exponent = c.exponent;
  }
  // Encode reports through this reference, so it starts at 0 for each case and holds nothing from
  // elsewhere.
  std::uint32_t flags = 0;
  const Uint128 image = recode::Encode(FormatOf(c.format), c.direction, v, flags);
  // The expected pattern widens to 128 bits, so any bit set above the low 64 is a failure.
  EXPECT_EQ(Hex(image), Hex(c.pattern));
  EXPECT_EQ(FlagsText(flags), FlagsText(c.flags));
}

// The direction has to be part of the name: JustBelowTwoTo128 stands in the table twice for
// binary32, and differs only in that.
INSTANTIATE_TEST_SUITE_P(Recode, Encode, testing::ValuesIn(kEncodeCases), [](const auto& param) {
  return NamePart(param.param.format) + "_" + param.param.name +
         (param.param.direction == kNearest ? "_Nearest" : "_TowardZero");
});

// std::byte does not convert from integers implicitly, so a list of plain numbers needs this cast.
// Values are meant to be at most 0xFF, as the cast keeps only the low 8 bits.
std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
  std::vector<std::byte> bytes;
  for (const unsigned v : values) bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}

// A layout that is neither order, 16-bit words little-endian with the most significant word
// first: the bytes go where the layout says, both ways, and the same format moves them only.
TEST(RecodeGeneric, ByteLayoutOfWords) {
  Format words = FormatOf(kBinary32);
  // Bytes are numbered from the least significant, 0. The first place in memory holds byte 2 and
  // the second byte 3, so 0x3F800000 is stored as 80 3F 00 00. The permutation is its own inverse.
  const ElementLayout wordsLayout{2, 3, 0, 1};
  const std::vector<std::byte> one = Bytes({0x80, 0x3F, 0x00, 0x00});  // 1.0 as 0x3F800000
  std::vector<std::byte> out(4);
  RecodeCounts counts;
  recode::RecodeRows(words, wordsLayout, FormatOf(kHfpShort), LayoutOf(kHfpShort, ByteOrder::kBig),
                     Rounding::kNearest, false, one.data(), out.data(), 1, counts);
  // 1.0 is 1/16 * 16^1 in hexadecimal floating point: characteristic 0x41 and first digit 1.
  EXPECT_EQ(out, Bytes({0x41, 0x10, 0x00, 0x00}));
  // Source and target are the same four bytes, so the element has to be read whole before its
  // first byte is written.
  recode::RecodeRows(FormatOf(kHfpShort), LayoutOf(kHfpShort, ByteOrder::kBig), words, wordsLayout,
                     Rounding::kTruncate, false, out.data(), out.data(), 1, counts);
  EXPECT_EQ(out, one);
  recode::RecodeRows(words, wordsLayout, FormatOf(kBinary32),
                     LayoutOf(kBinary32, ByteOrder::kLittle), Rounding::kTruncate, false,
                     one.data(), out.data(), 1, counts);
  EXPECT_EQ(out, Bytes({0x00, 0x00, 0x80, 0x3F}));
  RecodeCounts want;
  // The three calls add to the same counts, one element each, and 1.0 is exact in both formats.
  want.elements = want.exact = 3;
  EXPECT_EQ(CountsText(counts), CountsText(want));
}

// Patterns of a format: any bits, and in runs, ordinary numbers of moderate magnitude with a
// first digit that is not 0, the runs that the kernels take a shorter way through.
std::vector<std::uint64_t> MixedPatterns(const Format& format, std::size_t count,
                                         std::mt19937_64& rng) {
  std::vector<std::uint64_t> patterns;
  // The sign sits just above exponent and fraction: bit 31 of a 32-bit format, bit 63 of a 64-bit
  // one.
  const int signShift = format.exponentBits + format.fractionBits;
  const std::uint64_t fractionMask = (UINT64_C(1) << format.fractionBits) - 1;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t p = rng();
    // Runs of 500 alternate, random ones first. They must stay long, since a short way taken for
    // whole runs would not be reached if ordinary and odd elements were mixed one by one.
    if (i / 500 % 2 == 1) {
      // Sixteen exponent fields from the bias up. For binary32 these are 127 to 142, magnitudes
      // from 2^0 to below 2^16.
      const auto exponent = static_cast<std::uint64_t>(format.bias) + rng() % 16;
      // The random word gives sign and fraction, and the fraction's top bit is forced on, which
      // makes a hexadecimal first digit 8 or more. In binary32, field 130 with the other bits
      // clear gives 0x41400000, which is 12.0.
      p = (p >> 63) << signShift | exponent << format.fractionBits | (p & fractionMask) |
          UINT64_C(1) << (format.fractionBits - 1);
    }
    // Random bits above a narrower format's sign are cleared. A 64-bit format is left as it is,
    // because the mask would need a shift by 64, which is undefined.
    patterns.push_back(signShift == 63 ? p : p & ((UINT64_C(1) << (signShift + 1)) - 1));
  }
  return patterns;
}

// Every pair of the dialog's formats, the same one too, in every byte order and both roundings,
// with and without saturation: each set of loops gives the generic path's bits and counts.
TEST(RecodeGeneric, KernelsGiveItsBitsAndCounts) {
  // The fixed seed gives the same patterns on every run, so a failure can be repeated.
  std::mt19937_64 rng(20);
  const std::vector<NamedRecoder> loops = LoopRecoders(false);
  for (const Format& from : kFormats) {
    if (!from.dialog) continue;  // the others have no kernel
    // Drawn once for each source format, so all targets, orders and roundings see the same
    // elements.
    const std::vector<std::uint64_t> patterns = MixedPatterns(from, 4000, rng);
    for (const Format& to : kFormats) {
      if (!to.dialog) continue;
      for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
        for (const ByteOrder fromOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
          for (const ByteOrder toOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
            // Saturation is tied to the orders instead of having a loop of its own: of the four
            // order pairs, the two with equal orders saturate and the two mixed ones do not.
            const bool saturate = toOrder == fromOrder;
            const RecodeSpec recoding{from.id, fromOrder, to.id, toOrder, rounding, saturate};
            const std::vector<std::byte> in = EncodeElements(from.id, fromOrder, patterns);
            std::vector<std::byte> generic(patterns.size() * to.size);
            RecodeCounts genericCounts;
            // The generic result is worked out once per recoding and serves as the standard for
            // each set of loops below.
            ASSERT_EQ(RecodeGeneric(recoding, in, generic, genericCounts), RecodeStatus::kDone);
            for (const NamedRecoder& r : loops) {
              std::vector<std::byte> out(generic.size());
              RecodeCounts counts;
              ASSERT_EQ(r.recode(recoding, in, out, counts), RecodeStatus::kDone);
              const std::string what = r.name + ", " + from.name + " " + OrderName(fromOrder) +
                                       " to " + to.name + " " + OrderName(toOrder) + ", " +
                                       RoundingName(rounding) + (saturate ? ", saturate" : "");
              ASSERT_EQ(CountsText(counts), CountsText(genericCounts)) << what;
              // Both outputs are turned back into patterns, so that a mismatch is reported as an
              // element with its source and not as a byte offset.
              const std::vector<std::uint64_t> got = DecodeElements(to.id, toOrder, out);
              const std::vector<std::uint64_t> want = DecodeElements(to.id, toOrder, generic);
              for (std::size_t i = 0; i < patterns.size(); ++i) {
                // The assertion ends the test at the first wrong element, which keeps one faulty
                // kernel from printing thousands of messages.
                ASSERT_EQ(ElementHex(to.id, got[i]), ElementHex(to.id, want[i]))
                    << what << ", from " << ElementHex(from.id, patterns[i]);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace

}  // namespace kelvarin
