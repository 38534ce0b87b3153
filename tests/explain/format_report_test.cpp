// Reports of patterns of every family and of numbers written to them, against figures worked by
// hand from the formats' definitions.
#include <gtest/gtest.h>

#include <string>

#include <kelvarin/formats.h>
#include "format_report.h"

namespace kelvarin {

namespace {

using recode::RegisterImage;

// An unknown name is recorded as a failure but does not stop the test, so binary64 takes its place
// and the caller still gets a usable format.
const Format& Named(const char* name) {
  const std::optional<ArrayFormat> format = FormatNamed(name);
  EXPECT_TRUE(format) << name;
  return FormatOf(format.value_or(ArrayFormat::kBinary64));
}

// The exponent is the one the value is scaled by, not just the field less the bias: the binary16
// subnormal 0001 has field 0 but reports -14, and its value is 2^-14 * 2^-10 = 2^-24. Zeros, NaNs
// and reserved operands have no exponent.
TEST(ReportOfPattern, FieldsClassAndValue) {
  struct Row {
    const char* format;
    RegisterImage pattern;
    const char* exponentField;
    const char* fraction;
    std::optional<long long> exponent;
    const char* kind;
    // No value for NaNs and reserved operands; a dirty zero still has one, "0".
    std::optional<std::string> exact;
  };
  // Each half carries its own characteristic byte, the low one 14 less (0x41 - 0x0E = 0x33). The
  // expected fraction skips that byte and joins the 14 digits of both halves.
  const RegisterImage hfpOne = RegisterImage{0x4110000000000000} << 64 | 0x3300000000000000;
  // Worked by hand: vax-f 40C00000 has field 0x81, so exponent 129 - 128 = 1, and its significand
  // lies below one: 0.75 * 2 = 1.5. For hfp-short 40099999 the characteristic 0x40 gives 16^0, so
  // the value is 0x099999 / 2^24; the leading zero digit makes it unnormalized.
  const Row kRows[] = {
      {"binary16", 0x3C00, "0F", "000", 0, "normal", "1"},
      {"binary16", 0x0001, "00", "001", -14, "subnormal", "0.000000059604644775390625"},
      {"binary16", 0x8000, "00", "000", std::nullopt, "zero", "-0"},
      {"x87-extended", RegisterImage{0x3FFF} << 64 | 0x8000000000000000, "3FFF", "8000000000000000",
       0, "normal", "1"},
      {"x87-extended", RegisterImage{0x7FFF} << 64 | 1, "7FFF", "0000000000000001", std::nullopt,
       "invalid x87 encoding, read as the indefinite NaN", std::nullopt},
      {"vax-f", 0x40C00000, "81", "400000", 1, "normal", "1.5"},
      {"vax-f", 0x00000001, "00", "000001", std::nullopt, "dirty zero, read as zero", "0"},
      {"vax-f", 0x80000000, "00", "000000", std::nullopt,
       "reserved operand, read as the indefinite NaN", std::nullopt},
      {"hfp-extended", hfpOne, "41", "1000000000000000000000000000", 1, "normalized", "1"},
      {"hfp-short", 0x40099999, "40", "099999", 0, "unnormalized", "0.037499964237213134765625"},
      {"binary128", RegisterImage{0x7FFF800000000000} << 64, "7FFF", "8000000000000000000000000000",
       std::nullopt, "quiet NaN", std::nullopt},
  };
  for (const Row& row : kRows) {
    const PatternReport r = ReportOfPattern(Named(row.format), row.pattern);
    EXPECT_EQ(r.exponentFieldHex, row.exponentField) << row.format << " " << r.pattern;
    EXPECT_EQ(r.fractionHex, row.fraction) << row.format << " " << r.pattern;
    EXPECT_EQ(r.exponent, row.exponent) << row.format << " " << r.pattern;
    EXPECT_EQ(r.kind, row.kind) << row.format << " " << r.pattern;
    EXPECT_EQ(r.exact, row.exact) << row.format << " " << r.pattern;
  }
}

TEST(ReportOfShown, LossOfADecimalWritten) {
  struct Row {
    const char* format;
    const char* text;
    const char* pattern;
    std::vector<Loss> loss;
    // The written value minus the text's value, absent when either is not a finite number.
    std::optional<std::string> difference;
    // Absent for zeros, infinities and NaNs in these rows.
    std::optional<std::string> shortest;
  };
  // Several rows sit at rounding limits. 65520 is halfway between 65504 and 65536, and the tie
  // goes to infinity. Half of the smallest binary16 subnormal is about 2.98e-8, so 1e-8 becomes
  // zero but 3e-8 rounds up to 0001. In fp8-e4m3, 464 is halfway between 448 and 480 and ties to
  // the even 7E, while 470 lies past it and becomes NaN.
  const Row kRows[] = {
      {"binary16", "0.1", "2E66", {Loss::kRoundedToNearestEven}, "-2.44140625e-5", "0.1"},
      {"binary16", "65520", "7C00", {Loss::kOverflowedToInfinity}, std::nullopt, std::nullopt},
      {"binary16", "1e-8", "0000", {Loss::kUnderflowedToZero}, "-1e-8", std::nullopt},
      {"binary16",
       "3e-8",
       "0001",
       {Loss::kUnderflowedToSubnormal},
       "+2.9604644775390625e-8",
       "6e-08"},
      {"binary128", "1", "3FFF 0000 0000 0000 0000 0000 0000 0000", {Loss::kExact}, "0", "1"},
      {"hfp-short", "-0", "0000 0000", {Loss::kZeroSignDropped}, "0", std::nullopt},
      {"vax-f", "-inf", "FFFF FFFF", {Loss::kClampedToLargest}, std::nullopt, std::nullopt},
      {"vax-f", "nan", "8000 0000", {Loss::kNanAsReserved}, std::nullopt, std::nullopt},
      {"fp8-e4m3", "470", "7F", {Loss::kOverflowedToNan}, std::nullopt, std::nullopt},
      {"fp8-e4m3", "464", "7E", {Loss::kRoundedToNearestEven}, "-1.6e+1", "450"},
  };
  for (const Row& row : kRows) {
    const Format& format = Named(row.format);
    ExactSource source;
    source.decimal = true;
    source.number = row.text;
    // The same source is written and then measured against, so the loss belongs to this very
    // pattern.
    const ResultReport r = ReportOfShown(format, WriteSource(format, source), source);
    EXPECT_EQ(r.fields.pattern, row.pattern) << row.format << " " << row.text;
    EXPECT_EQ(r.loss.steps, row.loss) << row.format << " " << row.text;
    EXPECT_EQ(r.loss.difference, row.difference) << row.format << " " << row.text;
    EXPECT_EQ(r.shortest, row.shortest) << row.format << " " << row.text;
  }
}

}  // namespace

}  // namespace kelvarin
