// The reference model of every format on vectors from outside: pi in each format, the extremes
// that the formats' documents give, the x87 encodings of Intel's manual, VAX's byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reference_formats.h"
#include "reference_recode.h"

namespace kelvarin {

namespace {

using reference::Definition;
using reference::Mode;
using reference::Number;
using reference::Uint128;

// An unknown name records a failure without stopping the test, and binary64's definition is
// returned so that the caller still has something to bind its reference to. Later messages of that
// test then describe binary64's results under the wrong name, so the first failure is the one to
// read.
const Definition& Named(const char* name) {
  const Definition* d = reference::DefinitionNamed(name);
  if (d == nullptr) {
    ADD_FAILURE() << "no format " << name;
    return reference::kDefinitions[0];
  }
  return *d;
}

// Digits are shifted in from the right, so a short string is right-aligned with zeros above it:
// "4248" gives 0x4248 whatever the format's width. Only the digits 0 to 9, upper-case A to F and
// spaces may appear; a lower-case 'a' would count as 42 and spill into the digit to its left.
// Beyond 32 digits the first ones are shifted out.
Uint128 FromHex(const std::string& hex) {
  Uint128 p = 0;
  for (const char c : hex) {
    if (c == ' ') continue;
    p = p << 4 | static_cast<Uint128>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return p;
}

// The result has 32 digits whatever the format, so two patterns compare as text exactly when they
// are equal as numbers. Expected values go through FromHex and back for this reason: "4248" as
// written in a table would not match its padded form. The 32 digits and the terminator fit in the
// 40 characters.
std::string ToHex(Uint128 p) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llX%016llX", static_cast<unsigned long long>(p >> 64),
                static_cast<unsigned long long>(p));
  return text;
}

// The significand need not be normalized: 65504 may be given as 65504 x 2^0 and the least binary16
// subnormal as 1 x 2^-24. It must not be 0, since a zero has its own kind in Number.
Number Finite(bool negative, Uint128 significand, int exponent) {
  Number n;
  n.kind = Number::Kind::kFinite;
  n.negative = negative;
  n.significand = significand;
  n.exponent = exponent;
  return n;
}

// pi to 124 bits below the point, from its hexadecimal expansion 3.243F6A8885A308D3 13198A2E...
const Number kPi = Finite(false, FromHex("3243F6A8885A308D313198A2E0370734"), -124);

// A row of the Pi suite. The pattern is a number and not a byte sequence, so VAX rows too have the
// sign and exponent first.
struct PatternCase {
  const char* format;
  Mode mode;
  const char* pattern;  // the register image in hexadecimal
};

// The fixture holds no state; each row of the table below becomes a test of its own, so one
// format's failure does not hide another's.
class Pi : public testing::TestWithParam<PatternCase> {};

// Each format's pi: IEEE's and x87's as published (FLDPI rounds to nearest), System/360's from
// pi's hexadecimal digits, VAX's from the same significands with VAX's exponents.
TEST_P(Pi, WrittenAndReadBack) {
  const PatternCase& c = GetParam();
  const Definition& f = Named(c.format);
  // Saturation is off, and pi is far inside every format's range, so only rounding and the layout
  // of the fields are tested.
  const reference::Written w = reference::WritePattern(f, kPi, c.mode, false);
  EXPECT_EQ(ToHex(w.pattern), ToHex(FromHex(c.pattern))) << c.format;
  // Read back, the pattern stands for pi within a unit of the format.
  const reference::Read r = reference::ReadPattern(f, w.pattern);
  ASSERT_EQ(r.value.kind, Number::Kind::kFinite) << c.format;
  // Writing toward zero is the stricter way back: had the reader returned a value even slightly
  // below the pattern's, truncation would give the pattern beneath it, where rounding to nearest
  // would hide the error.
  EXPECT_EQ(reference::WritePattern(f, r.value, Mode::kTruncate, false).pattern, w.pattern)
      << c.format;
}

// The rounding shows in the last digits. Pi's significand begins C90FDA A2...; 24 bits keep
// C90FDA, and the rest is over half a unit, so binary32 ends in DB to nearest and DA truncated. In
// hfp-short the digits 3243F6 are followed by A8, giving 3243F7 or 3243F6, under characteristic
// 0x41 for 16^1. VAX F has exponent 130 where binary32 has 128, because its bias is one more and
// its significand is half as large. In hfp-extended the low half carries its own characteristic,
// 0x33, which is 14 below 0x41.
INSTANTIATE_TEST_SUITE_P(
    Formats, Pi,
    testing::Values(PatternCase{"binary64", Mode::kNearest, "400921FB54442D18"},
                    PatternCase{"binary32", Mode::kNearest, "40490FDB"},
                    PatternCase{"binary32", Mode::kTruncate, "40490FDA"},
                    PatternCase{"binary16", Mode::kNearest, "4248"},
                    PatternCase{"bfloat16", Mode::kNearest, "4049"},
                    PatternCase{"binary128", Mode::kNearest, "4000921FB54442D18469898CC51701B8"},
                    PatternCase{"x87-extended", Mode::kNearest, "4000C90FDAA22168C235"},
                    PatternCase{"x87-extended", Mode::kTruncate, "4000C90FDAA22168C234"},
                    PatternCase{"x87-extended-16", Mode::kNearest, "4000C90FDAA22168C235"},
                    PatternCase{"hfp-short", Mode::kNearest, "413243F7"},
                    PatternCase{"hfp-short", Mode::kTruncate, "413243F6"},
                    PatternCase{"hfp-long", Mode::kNearest, "413243F6A8885A31"},
                    PatternCase{"hfp-long", Mode::kTruncate, "413243F6A8885A30"},
                    PatternCase{"hfp-extended", Mode::kNearest, "413243F6A8885A30338D313198A2E037"},
                    PatternCase{"vax-f", Mode::kNearest, "41490FDB"},
                    PatternCase{"vax-d", Mode::kNearest, "41490FDAA22168C2"},
                    PatternCase{"vax-g", Mode::kNearest, "402921FB54442D18"},
                    PatternCase{"vax-h", Mode::kNearest, "4002921FB54442D18469898CC51701B8"},
                    PatternCase{"fp8-e4m3", Mode::kNearest, "45"},
                    PatternCase{"fp8-e5m2", Mode::kNearest, "42"}),
    [](const testing::TestParamInfo<PatternCase>& row) {
      // A GoogleTest parameter name may hold only letters, digits and underscores, so hyphens are
      // replaced. Names must also be unique within the suite; the mode is appended because
      // binary32, for one, has a row for each mode.
      std::string name = std::string(row.param.format) +
                         (row.param.mode == Mode::kNearest ? "_nearest" : "_truncate");
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// The extremes: binary16's largest (65504) and least subnormal (2^-24), E4M3's 448 and E5M2's
// 57344, VAX F's smallest normal 2^-128 and largest (1 - 2^-24) x 2^127.
TEST(ReferenceFormats, MinAndMax) {
  struct Case {
    const char* format;
    Number value;
    const char* pattern;
  };
  // The least subnormals follow from exponent field 0 counting as 1: E4M3 gives 2^(1 - 7 - 3) =
  // 2^-9 and binary128 gives 2^(1 - 16383 - 112) = 2^-16494. One in VAX F is 0.5 x 2^1, so its
  // exponent field is 129 and the pattern 40800000. One in hfp-extended is 0.1 (hexadecimal) x
  // 16^1; its low half has a zero fraction but still carries characteristic 0x33 and a copy of the
  // sign, hence B3 in the negative row.
  const Case cases[] = {
      {"binary16", Finite(false, 65504, 0), "7BFF"},
      {"binary16", Finite(false, 1, -24), "0001"},
      {"binary16", Finite(true, 1, 0), "BC00"},
      {"fp8-e4m3", Finite(false, 448, 0), "7E"},
      {"fp8-e4m3", Finite(false, 1, -9), "01"},
      {"fp8-e5m2", Finite(false, 57344, 0), "7B"},
      {"fp8-e5m2", Finite(false, 1, -16), "01"},
      {"vax-f", Finite(false, 1, 0), "40800000"},
      {"vax-f", Finite(false, 1, -128), "00800000"},
      {"vax-f", Finite(false, (Uint128{1} << 24) - 1, 127 - 24), "7FFFFFFF"},
      {"vax-g", Finite(false, 1, 0), "4010000000000000"},
      {"vax-h", Finite(false, 1, 0), "40010000000000000000000000000000"},
      {"x87-extended", Finite(false, 1, 0), "3FFF8000000000000000"},
      {"x87-extended", Finite(false, 1, -16382 - 63), "00000000000000000001"},
      {"binary128", Finite(false, 1, -16494), "00000000000000000000000000000001"},
      {"hfp-extended", Finite(false, 1, 0), "41100000000000003300000000000000"},
      {"hfp-extended", Finite(true, 1, 0), "C110000000000000B300000000000000"},
  };
  for (const Case& c : cases) {
    const Definition& f = Named(c.format);
    EXPECT_EQ(ToHex(reference::WritePattern(f, c.value, Mode::kNearest, false).pattern),
              ToHex(FromHex(c.pattern)))
        << c.format << " " << c.pattern;
    // The equality needed here is of values: binary16's 7BFF is 2047 x 2^5, which is the same
    // number as the 65504 x 2^0 of the table.
    EXPECT_TRUE(reference::SameNumber(reference::ReadPattern(f, FromHex(c.pattern)).value, c.value))
        << c.format << " " << c.pattern;
  }
}

// Intel's encodings: the indefinite (FFFF C000 0000 0000 0000), a pseudo-denormal read by its
// value with the exponent taken as 1, and the encodings the 80387 and later reject.
TEST(ReferenceFormats, X87Encodings) {
  const Definition& x87 = Named("x87-extended");
  const reference::Read indefinite = reference::ReadPattern(x87, FromHex("FFFFC000000000000000"));
  EXPECT_EQ(indefinite.value.kind, Number::Kind::kNaN);
  EXPECT_TRUE(indefinite.value.negative);
  // The explicit integer bit J is not part of the NaN's fraction. C000 0000 0000 0000 has J in bit
  // 63 and the quiet bit in bit 62, so left-aligned the fraction is the quiet bit alone.
  EXPECT_EQ(ToHex(indefinite.value.nan), ToHex(reference::kQuietNan));
  // The indefinite is itself a valid encoding. The note is what tells it from the rejected
  // encodings below, which read as the same value.
  EXPECT_FALSE(indefinite.notes.invalidX87);
  // J is set under exponent field 0. With the exponent taken as 1 the value is 2^63 x 2^(1 - 16383
  // - 63) = 2^-16382, the same as the smallest normal number.
  const reference::Read pseudoDenormal =
      reference::ReadPattern(x87, FromHex("00008000000000000000"));
  EXPECT_TRUE(reference::SameNumber(pseudoDenormal.value, Finite(false, 1, -16382)));
  // All four have J clear under an exponent field that is not 0: a pseudo-infinity (fraction 0), a
  // pseudo-NaN, and two unnormals.
  for (const char* invalid : {"7FFF0000000000000000", "7FFF4000000000000001",
                              "3FFF0000000000000001", "40004000000000000000"}) {
    const reference::Read r = reference::ReadPattern(x87, FromHex(invalid));
    EXPECT_TRUE(r.notes.invalidX87) << invalid;
    // The comparison includes the sign: these patterns have sign 0, yet must read as the
    // indefinite, which is negative.
    EXPECT_TRUE(reference::SameNumber(r.value, indefinite.value)) << invalid;
  }
  // The indefinite written to binary64 is FFF8 0000 0000 0000.
  EXPECT_EQ(
      ToHex(reference::WritePattern(Named("binary64"), indefinite.value, Mode::kNearest, false)
                .pattern),
      ToHex(FromHex("FFF8000000000000")));
}

// VAX: exponent 0 with sign 0 is zero whatever the fraction; with sign 1 the reserved operand,
// which NaNs are written as. No infinity, NaN, subnormal or -0 to write.
TEST(ReferenceFormats, VaxSpecials) {
  const Definition& f = Named("vax-f");
  const reference::Read dirty = reference::ReadPattern(f, FromHex("00000001"));
  EXPECT_EQ(dirty.value.kind, Number::Kind::kZero);
  EXPECT_TRUE(dirty.notes.dirtyZero);
  const reference::Read reserved = reference::ReadPattern(f, FromHex("80000000"));
  EXPECT_EQ(reserved.value.kind, Number::Kind::kNaN);
  EXPECT_TRUE(reserved.notes.reservedOperand);
  // The NaN comes from reading the reserved operand, so this also checks that the pattern survives
  // a round trip.
  const reference::Written nan = reference::WritePattern(f, reserved.value, Mode::kNearest, false);
  EXPECT_EQ(ToHex(nan.pattern), ToHex(FromHex("80000000")));
  EXPECT_TRUE(nan.notes.nanAsReserved);
  // The -0 has to come from another format: in VAX F sign 1 with exponent 0 is the reserved
  // operand, so reading 80000000 there would give a NaN.
  const reference::Written minusZero = reference::WritePattern(
      f, reference::ReadPattern(Named("binary32"), 0x80000000).value, Mode::kNearest, false);
  EXPECT_EQ(ToHex(minusZero.pattern), ToHex(0));
  EXPECT_TRUE(minusZero.notes.zeroSignDropped);
  // Just below the smallest normal: to nearest up to it, truncated to zero.
  const Number below = Finite(false, (Uint128{1} << 26) - 1, -128 - 26);
  // The value is 2^-128 x (1 - 2^-26). Just under 2^-128 a 24-bit significand has steps of 2^-24
  // of that power, so the value lies a quarter of a step below the smallest normal and rounds up
  // to it.
  EXPECT_EQ(ToHex(reference::WritePattern(f, below, Mode::kNearest, false).pattern),
            ToHex(FromHex("00800000")));
  EXPECT_EQ(ToHex(reference::WritePattern(f, below, Mode::kTruncate, false).pattern), ToHex(0));
  const reference::Written huge =
      reference::WritePattern(f, Finite(true, 1, 127), Mode::kNearest, false);
  // -2^127 is just past the largest magnitude, (1 - 2^-24) x 2^127. VAX has no infinity to give,
  // so the result is clamped with its sign kept although saturation was not asked, and it is noted
  // as an overflow.
  EXPECT_EQ(ToHex(huge.pattern), ToHex(FromHex("FFFFFFFF")));
  EXPECT_TRUE(huge.notes.overflowed);
}

// Overflow: infinity to nearest, the largest magnitude toward zero and when saturating; E4M3,
// with no infinity, gives its NaN to nearest.
TEST(ReferenceFormats, Overflow) {
  struct Case {
    const char* format;
    Number value;
    Mode mode;
    bool saturate;
    const char* pattern;
  };
  Number infinity;
  infinity.kind = Number::Kind::kInfinity;
  // Whether a value overflows to nearest is decided at the midpoint above the largest number. For
  // binary16 this is 65520, between 65504 and 65536; 65504 has an odd significand, so the tie goes
  // up to infinity while 65519 comes back down. E5M2's 61440 goes up likewise. E4M3's midpoint is
  // 464, between 448 and 480, but 448 has an even significand, so the tie stays and only 465
  // overflows. In hfp-extended 2^252 is 16^63, just past the largest, whose low half has
  // characteristic 0x7F - 14 = 0x71, or F1 with the sign.
  const Case cases[] = {
      {"binary16", Finite(false, 65520, 0), Mode::kNearest, false, "7C00"},
      {"binary16", Finite(false, 65519, 0), Mode::kNearest, false, "7BFF"},
      {"binary16", Finite(false, 65520, 0), Mode::kTruncate, false, "7BFF"},
      {"binary16", Finite(false, 65520, 0), Mode::kNearest, true, "7BFF"},
      {"binary16", infinity, Mode::kNearest, true, "7BFF"},
      {"binary16", infinity, Mode::kTruncate, false, "7C00"},
      {"fp8-e4m3", Finite(false, 465, 0), Mode::kNearest, false, "7F"},
      {"fp8-e4m3", Finite(false, 464, 0), Mode::kNearest, false, "7E"},  // a tie, to even
      {"fp8-e4m3", Finite(false, 470, 0), Mode::kTruncate, false, "7E"},
      {"fp8-e4m3", infinity, Mode::kNearest, false, "7F"},
      {"fp8-e4m3", infinity, Mode::kTruncate, false, "7E"},
      {"fp8-e5m2", Finite(true, 61440, 0), Mode::kNearest, false, "FC"},
      {"x87-extended", Finite(false, 1, 16384), Mode::kNearest, false, "7FFF8000000000000000"},
      {"x87-extended", Finite(false, 1, 16384), Mode::kTruncate, false, "7FFEFFFFFFFFFFFFFFFF"},
      {"hfp-extended", Finite(true, 1, 252), Mode::kNearest, false,
       "FFFFFFFFFFFFFFFFF1FFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    const reference::Written w =
        reference::WritePattern(Named(c.format), c.value, c.mode, c.saturate);
    EXPECT_EQ(ToHex(w.pattern), ToHex(FromHex(c.pattern))) << c.format << " " << c.pattern;
  }
}

// NaNs keep their fraction from the top and come out quiet.
TEST(ReferenceFormats, NaN) {
  // Only the lowest fraction bit is set, and binary32 cannot hold it. Without the quiet bit the
  // fraction would become 0 and the NaN would turn into an infinity, 7F800000.
  const reference::Read signalling =
      reference::ReadPattern(Named("binary64"), FromHex("7FF0000000000001"));
  // The quiet bit is clear and the bit below it set, so quieted the fraction begins 11. Where
  // there is room the lowest bit survives too: it moves up 60 places in binary128 and 11 in x87,
  // where it appears as 800.
  const reference::Read payload =
      reference::ReadPattern(Named("binary64"), FromHex("FFF4000000000001"));
  struct Case {
    const char* format;
    // A reference to one of the two reads above, which outlive the table.
    const reference::Read& from;
    const char* pattern;
  };
  const Case cases[] = {
      {"binary32", signalling, "7FC00000"},
      {"binary32", payload, "FFE00000"},
      {"binary16", payload, "FF00"},
      {"bfloat16", payload, "FFE0"},
      {"fp8-e5m2", payload, "FF"},
      {"fp8-e4m3", payload, "FF"},
      {"binary128", payload, "FFFFC000000000001000000000000000"},
      {"x87-extended", payload, "FFFFE000000000000800"},
      {"hfp-short", payload, "7FFFFFFF"},
      {"vax-d", payload, "8000000000000000"},
  };
  for (const Case& c : cases) {
    const reference::Written w =
        reference::WritePattern(Named(c.format), c.from.value, Mode::kNearest, false);
    EXPECT_EQ(ToHex(w.pattern), ToHex(FromHex(c.pattern))) << c.format << " " << c.pattern;
  }
}

// Memory order: VAX's words little-endian with the most significant first (1.0 in F is 80 40
// 00 00), x87 little-endian in ten bytes, and in sixteen with six of padding after them.
TEST(ReferenceFormats, Bytes) {
  struct Case {
    const char* format;
    bool bigEndian;
    const char* pattern;
    std::vector<std::uint8_t> bytes;
  };
  // The row with vax-f and big-endian asked shows that the request is ignored: 41490FDB splits
  // into the words 4149 and 0FDB, each stored low byte first. The big-endian x87-extended-16 row
  // has its padding in front, the reverse of the little-endian one.
  const Case cases[] = {
      {"vax-f", false, "40800000", {0x80, 0x40, 0x00, 0x00}},
      {"vax-f", true, "41490FDB", {0x49, 0x41, 0xDB, 0x0F}},
      {"vax-d", false, "41490FDAA22168C2", {0x49, 0x41, 0xDA, 0x0F, 0x21, 0xA2, 0xC2, 0x68}},
      {"x87-extended", false, "3FFF8000000000000000", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"x87-extended-16",
       false,
       "3FFF8000000000000000",
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0}},
      {"x87-extended-16",
       true,
       "3FFF8000000000000000",
       {0, 0, 0, 0, 0, 0, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
      {"binary16", true, "3C00", {0x3C, 0x00}},
      {"hfp-short", false, "41100000", {0x00, 0x00, 0x10, 0x41}},
  };
  for (const Case& c : cases) {
    const Definition& f = Named(c.format);
    // PatternToBytes is given no length, so the buffer must hold the format's full element,
    // padding included. The filler 0xAA makes a byte left unwritten visible, which matters for the
    // six padding bytes that must come out zero.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(f.bytes), 0xAA);
    reference::PatternToBytes(f, c.bigEndian, FromHex(c.pattern), bytes.data());
    EXPECT_EQ(bytes, c.bytes) << c.format;
    // Reads the table's bytes and not those just written, so that matching mistakes in the writer
    // and the reader cannot cancel out.
    EXPECT_EQ(ToHex(reference::PatternFromBytes(f, c.bigEndian, c.bytes.data())),
              ToHex(FromHex(c.pattern)))
        << c.format;
  }
}

// Every pattern of the small formats reads and writes back as itself, a signalling NaN quieted.
TEST(ReferenceFormats, SmallFormatsRoundTrip) {
  for (const char* name : {"binary16", "bfloat16", "fp8-e4m3", "fp8-e5m2"}) {
    const Definition& f = Named(name);
    const int bits = 8 * f.bytes;
    // The top fraction bit: 0x200 in binary16 and 0x02 in fp8-e5m2.
    const Uint128 quiet = Uint128{1} << (f.fractionBits - 1);
    for (Uint128 p = 0; p < Uint128{1} << bits; ++p) {
      const reference::Read r = reference::ReadPattern(f, p);
      const Uint128 back = reference::WritePattern(f, r.value, Mode::kNearest, false).pattern;
      // E4M3 is left out of the quieting because its one NaN already has every fraction bit set.
      // Zeros of both signs and infinities must come back unchanged as well.
      const Uint128 want =
          r.value.kind == Number::Kind::kNaN && f.family == reference::Family::kIeee ? p | quiet
                                                                                     : p;
      ASSERT_EQ(ToHex(back), ToHex(want)) << name;
    }
  }
}

// On the dialog's four formats the model of every format gives what the model of the four
// gives, bits and kinds, for patterns with the exponents where the rules change.
TEST(ReferenceFormats, AgreesWithTheModelOfTheFourFormats) {
  const ArrayFormat formats[] = {ArrayFormat::kBinary64, ArrayFormat::kBinary32,
                                 ArrayFormat::kHfpLong, ArrayFormat::kHfpShort};
  // The top twelve bits of the patterns: signs with the exponents or characteristics where
  // reading and writing change.
  const std::uint64_t tops[] = {0x000, 0x001, 0x7FF, 0x7FE, 0x800, 0xFFF, 0x3FF, 0x380,
                                0x370, 0x47F, 0x480, 0x2FB, 0x2FA, 0x4FB, 0x010, 0x400,
                                0x00F, 0x7F0, 0x43F, 0x3C0, 0x410, 0x420, 0x202, 0x5F0};
  // The fixed seed makes a failing pattern come up again on the next run.
  std::mt19937_64 rng(29);
  for (int i = 0; i < 40000; ++i) {
    std::uint64_t bits = rng();
    if (i % 2 == 0)
      bits = (bits & UINT64_C(0x000FFFFFFFFFFFFF)) | tops[rng() % std::size(tops)] << 52;
    // Clears up to 59 low bits. Values with short fractions reach exact results and ties, which
    // fully random fractions would seldom give.
    if (i % 5 == 0) bits &= ~((UINT64_C(1) << (rng() % 60)) - 1);  // few fraction bits
    for (const ArrayFormat from : formats) {
      // A 32-bit source takes the high half, so the twelve bits chosen above stay at the top of
      // the pattern in either width.
      const std::uint64_t pattern = ElementSize(from) == 8 ? bits : bits >> 32;
      for (const ArrayFormat to : formats) {
        for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
          const reference::Recoded want = reference::RecodeElement(from, to, rounding, pattern);
          // Saturation is passed as false because RecodeElement takes no such option.
          const reference::RecodedAny got = reference::RecodeAny(
              Named(FormatName(from)), Named(FormatName(to)), rounding, false, pattern);
          const reference::Kinds& w = want.kinds;
          const reference::Kinds& g = got.kinds;
          // Compares the kinds field by field. Those that only x87, VAX or saturation can raise
          // are not compared here; SameKinds below includes them.
          const bool same = got.pattern == want.pattern && g.exact == w.exact &&
                            g.rounded == w.rounded && g.overflowed == w.overflowed &&
                            g.underflowedToZero == w.underflowedToZero &&
                            g.underflowedToSubnormal == w.underflowedToSubnormal &&
                            g.characteristicZeroWritten == w.characteristicZeroWritten &&
                            g.nanAsLargest == w.nanAsLargest && g.nanQuieted == w.nanQuieted &&
                            g.nanPayloadTruncated == w.nanPayloadTruncated &&
                            g.zeroSignDropped == w.zeroSignDropped &&
                            g.characteristicZeroRead == w.characteristicZeroRead &&
                            g.unnormalized == w.unnormalized;
          ASSERT_TRUE(same) << FormatName(from) << " " << ToHex(pattern) << " to " << FormatName(to)
                            << " " << RoundingName(rounding) << ": " << ToHex(got.pattern)
                            << ", the four formats' model " << ToHex(want.pattern);
        }
      }
    }
  }
}

// Compares field by field, so a kind added to reference::Kinds must be added here too, or a
// difference in it goes unnoticed.
bool SameKinds(const reference::Kinds& a, const reference::Kinds& b) {
  return a.exact == b.exact && a.rounded == b.rounded && a.overflowed == b.overflowed &&
         a.underflowedToZero == b.underflowedToZero &&
         a.underflowedToSubnormal == b.underflowedToSubnormal &&
         a.characteristicZeroWritten == b.characteristicZeroWritten &&
         a.nanAsLargest == b.nanAsLargest && a.nanQuieted == b.nanQuieted &&
         a.nanPayloadTruncated == b.nanPayloadTruncated && a.zeroSignDropped == b.zeroSignDropped &&
         a.characteristicZeroRead == b.characteristicZeroRead && a.unnormalized == b.unnormalized &&
         a.invalidX87Read == b.invalidX87Read && a.dirtyZeroRead == b.dirtyZeroRead &&
         a.reservedOperandRead == b.reservedOperandRead && a.nanAsReserved == b.nanAsReserved &&
         a.saturated == b.saturated;
}

// The modes change nothing but what SaturationChanges and RoundingChanges name, in every pair:
// the results with saturation of all other reads are those without it, and those of truncation
// those to nearest.
TEST(ReferenceFormats, ModesChangeOnlyWhatTheModelNames) {
  std::mt19937_64 rng(31);
  // These two count the results that a mode really changed, for the checks at the end.
  int saturationChanged = 0;
  int roundingChanged = 0;
  for (const Definition& from : reference::kDefinitions) {
    // Both x87 formats have an 80-bit register image. Eight times the 16 bytes of x87-extended-16
    // would count the padding and put the sign in bit 127.
    const int bits = from.family == reference::Family::kX87 ? 80 : 8 * from.bytes;
    // A shift by the full 128 bits is undefined, so the widest formats take their mask another
    // way.
    const Uint128 all = bits == 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
    // The lowest bit of the exponent field: 32 - 1 - 8 = 23 for binary32. For x87 it is 64, so J,
    // in bit 63, stays outside the exponent mask.
    const int exponentAt = bits - 1 - from.exponentBits;
    const Uint128 exponents = ((Uint128{1} << from.exponentBits) - 1) << exponentAt;
    std::vector<Uint128> patterns;
    const Uint128 largest = reference::LargestPattern(from);
    // One above the largest pattern is where the special encodings begin: 7C00, infinity, in
    // binary16; 7F, the NaN, in E4M3; 80000000, the reserved operand, in VAX F. Each pattern is
    // also taken with the sign bit set.
    for (const Uint128 p : {largest, largest - 1, largest + 1, Uint128{1}}) {
      patterns.insert(patterns.end(), {p, p | Uint128{1} << (bits - 1)});
    }
    // Random words: a quarter with the top exponents, a quarter with the bottom ones, where the
    // ranges end, and a quarter with few fraction bits, which more formats hold exactly.
    for (int i = 0; i < 2000; ++i) {
      Uint128 p = (Uint128{rng()} << 64 | rng()) & all;
      // The greatest exponent field or one of the two below it.
      const Uint128 top = (Uint128{1} << from.exponentBits) - 1 - rng() % 3;
      if (i % 4 == 0) p = (p & ~exponents) | top << exponentAt;
      if (i % 4 == 1) p = (p & ~exponents) | Uint128{rng() % 3} << exponentAt;
      // Leaves at most three bits below the exponent field, J among them for x87. The floor of 0
      // is needed for fp8-e5m2, which has only two such bits, so the difference can be -1.
      const int lowZeros = std::max(0, exponentAt - static_cast<int>(rng() % 4));
      if (i % 4 == 2) p &= ~((Uint128{1} << lowZeros) - 1);
      patterns.push_back(p);
    }
    for (const Definition& to : reference::kDefinitions) {
      // Both loops refer to elements of the same array, so equal addresses mean the same format.
      if (&from == &to) continue;
      for (const Uint128 p : patterns) {
        // The pattern is read once and the one result passed to all four calls, so any difference
        // between them comes from the modes alone.
        const reference::Read read = reference::ReadPattern(from, p);
        // [saturate][nearest]
        reference::RecodedAny r[2][2];
        for (const bool saturate : {false, true}) {
          for (const bool nearest : {false, true}) {
            r[saturate][nearest] = reference::RecodeAny(
                from, to, nearest ? Rounding::kNearest : Rounding::kTruncate, saturate, read);
          }
        }
        // Two results count as the same only if the kinds agree as well: an equal pattern with a
        // different note is still a change.
        auto same = [](const reference::RecodedAny& a, const reference::RecodedAny& b) {
          return a.pattern == b.pattern && SameKinds(a.kinds, b.kinds);
        };
        // The flag serves twice: as the rounding mode while saturation is compared, and as
        // saturation while rounding is compared.
        for (const bool x : {false, true}) {
          const bool saturationSame = same(r[true][x], r[false][x]);
          // The model is asked about the result without saturation. A true answer permits a change
          // but does not demand one, so it is only counted; a false answer must mean identical
          // results.
          if (reference::SaturationChanges(read, r[false][x])) {
            saturationChanged += !saturationSame;
          } else {
            ASSERT_TRUE(saturationSame)
                << from.name << " " << ToHex(p) << " to " << to.name
                << (x ? " nearest" : " truncate") << ": " << ToHex(r[true][x].pattern)
                << " with saturation, " << ToHex(r[false][x].pattern) << " without";
          }
          const bool roundingSame = same(r[x][false], r[x][true]);
          // The same one-way rule, here asked of the result to nearest: only where the model
          // answers false must truncation agree with it.
          if (reference::RoundingChanges(read, r[x][true])) {
            roundingChanged += !roundingSame;
          } else {
            ASSERT_TRUE(roundingSame)
                << from.name << " " << ToHex(p) << " to " << to.name << (x ? " saturate" : "")
                << ": " << ToHex(r[x][false].pattern) << " truncated, " << ToHex(r[x][true].pattern)
                << " to nearest";
          }
        }
      }
    }
  }
  // The patterns reach results that the modes do change.
  EXPECT_GT(saturationChanged, 0);
  EXPECT_GT(roundingChanged, 0);
}

}  // namespace

}  // namespace kelvarin
