// The conversion command on a form state: reading, loading and the five result texts.
#include <gtest/gtest.h>

#include <string>

#include "bit_patterns.h"
#include "conversion.h"
#include "decimal_text.h"
#include "result_forms.h"
#include "strict_reading.h"

namespace {

struct Worked {
  int inputType;
  int bits;
  int order;
  const char* input;
  const char* decimal;
  const char* x86Double;
  const char* x86Single;
  const char* hfpLong;
  const char* hfpShort;
};

FormState Form(int inputType, int bits, int order, const std::string& input) {
  FormState form;
  form.m_nInputType = inputType;
  form.m_nInputBits = bits;
  form.m_nWordOrder = order;
  form.m_strInput = input;
  return form;
}

void ExpectResults(const FormState& form, const Worked& c) {
  EXPECT_EQ(form.m_strDecimal, c.decimal);
  EXPECT_EQ(form.m_strX86Double, c.x86Double);
  EXPECT_EQ(form.m_strX86Single, c.x86Single);
  EXPECT_EQ(form.m_strHfpLong, c.hfpLong);
  EXPECT_EQ(form.m_strHfpShort, c.hfpShort);
}

class WorkedConversion : public testing::TestWithParam<Worked> {};

TEST_P(WorkedConversion, FiveResults) {
  const Worked& c = GetParam();
  FormState form = Form(c.inputType, c.bits, c.order, c.input);
  RunConversion(form);
  ExpectResults(form, c);
  EXPECT_EQ(form.m_strInput, c.input);  // the input and options are left as they were
  EXPECT_EQ(form.m_nInputType, c.inputType);
  EXPECT_EQ(form.m_nInputBits, c.bits);
  EXPECT_EQ(form.m_nWordOrder, c.order);
}

constexpr const char* kZero64 = "0000 0000 0000 0000";
constexpr const char* kZero32 = "0000 0000";
constexpr const char* kOne[] = {"1.000000", "3FF0 0000 0000 0000", "3F80 0000",
                                "4110 0000 0000 0000", "4110 0000"};

INSTANTIATE_TEST_SUITE_P(
    Decimal, WorkedConversion,
    testing::Values(
        Worked{kInputDecimal, kBits64, kOrderRegister, "1", kOne[0], kOne[1], kOne[2], kOne[3],
               kOne[4]},
        Worked{kInputDecimal, kBits32, kOrderMemory, "-2.5", "-2.500000", "0000 0000 0000 C004",
               "0000 C020", "C128 0000 0000 0000", "C128 0000"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "0.1", "0.100000", "3FB9 9999 9999 999A",
               "3DCC CCCD", "4019 9999 9999 999A", "4019 9999"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "  100xyz", "100.000000",
               "4059 0000 0000 0000", "42C8 0000", "4264 0000 0000 0000", "4264 0000"},
        Worked{kInputDecimal, kBits32, kOrderRegister, "1,5", kOne[0], kOne[1], kOne[2], kOne[3],
               kOne[4]},
        Worked{kInputDecimal, kBits64, kOrderRegister, "   ", "0.000000", kZero64, kZero32, kZero64,
               kZero32},  // blanks alone are not empty: they read as 0
        Worked{kInputDecimal, kBits64, kOrderRegister, "xyz", "0.000000", kZero64, kZero32, kZero64,
               kZero32},
        Worked{kInputDecimal, kBits64, kOrderRegister, "\xEF\xBC\x91", "0.000000", kZero64, kZero32,
               kZero64, kZero32},  // a full-width digit is not a digit
        Worked{kInputDecimal, kBits64, kOrderRegister, "-0", "-0.000000", "8000 0000 0000 0000",
               "8000 0000", kZero64, kZero32},
        Worked{kInputDecimal, kBits64, kOrderRegister, "1e-7", "0.000000", "3E7A D7F2 9ABC AF48",
               "33D6 BF95", "3B1A D7F2 9ABC AF48", "3B1A D7F2"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "1e999", "inf", "7FF0 0000 0000 0000",
               "7F80 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "-infinity", "-inf", "FFF0 0000 0000 0000",
               "FF80 0000", "FFFF FFFF FFFF FFFF", "FFFF FFFF"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "nan", "nan", "7FF8 0000 0000 0000",
               "7FC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "-nan", "-nan", "FFF8 0000 0000 0000",
               "FFC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"},
        Worked{kInputDecimal, kBits64, kOrderRegister, "0x1.8p1", "3.000000", "4008 0000 0000 0000",
               "4040 0000", "4130 0000 0000 0000", "4130 0000"}));

INSTANTIATE_TEST_SUITE_P(
    Intel, WorkedConversion,
    testing::Values(
        Worked{kInputIntel, kBits64, kOrderRegister, "4009 21FB 5444 2D18", "3.141593",
               "4009 21FB 5444 2D18", "4049 0FDB", "4132 43F6 A888 5A30", "4132 43F6"},
        Worked{kInputIntel, kBits64, kOrderMemory, "2D18 5444 21FB 4009", "3.141593",
               "2D18 5444 21FB 4009", "0FDB 4049", "4132 43F6 A888 5A30", "4132 43F6"},
        Worked{kInputIntel, kBits64, kOrderRegister, "3FF0", kOne[0], kOne[1], kOne[2], kOne[3],
               kOne[4]},
        Worked{kInputIntel, kBits64, kOrderRegister, "3FF0000000000000", kOne[0], kOne[1], kOne[2],
               kOne[3], kOne[4]},
        Worked{kInputIntel, kBits64, kOrderRegister, "3FF00000", kOne[0], kOne[1], kOne[2], kOne[3],
               kOne[4]},
        Worked{kInputIntel, kBits64, kOrderRegister, "3ff0 0 0 0", kOne[0], kOne[1], kOne[2],
               kOne[3], kOne[4]},
        Worked{kInputIntel, kBits64, kOrderRegister, "3FF0 XYZ 1234 5678", kOne[0], kOne[1],
               kOne[2], kOne[3], kOne[4]},
        Worked{kInputIntel, kBits64, kOrderRegister, "3FF0 0000 0000 0000 1234", kOne[0], kOne[1],
               kOne[2], kOne[3], kOne[4]},  // a fifth group is ignored
        Worked{kInputIntel, kBits64, kOrderRegister,
               "3FF0\xE3\x80\x80"
               "0000",
               kOne[0], kOne[1], kOne[2], kOne[3],
               kOne[4]},  // an ideographic space ends the reading
        Worked{kInputIntel, kBits64, kOrderMemory, "3FF0", "0.000000", "3FF0 0000 0000 0000",
               kZero32, kZero64, kZero32},  // word 0 only: a binary64 subnormal
        Worked{kInputIntel, kBits64, kOrderRegister, "7FF0 0000 0000 0001", "nan",
               "7FF8 0000 0000 0001", "7FC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"},
        Worked{kInputIntel, kBits32, kOrderRegister, "3F80 0000", kOne[0], kOne[1], kOne[2],
               kOne[3], kOne[4]},
        Worked{kInputIntel, kBits32, kOrderMemory, "0000 3F80", kOne[0], "0000 0000 0000 3FF0",
               "0000 3F80", kOne[3], kOne[4]},
        Worked{kInputIntel, kBits32, kOrderRegister, "0000 3F80", "0.000000", "377F C000 0000 0000",
               "0000 3F80", "1F1F C000 0000 0000", "1F1F C000"},
        Worked{kInputIntel, kBits32, kOrderRegister, "3DCC CCCD", "0.100000", "3FB9 9999 A000 0000",
               "3DCC CCCD", "4019 9999 A000 0000", "4019 9999"},
        Worked{kInputIntel, kBits32, kOrderRegister, "12345", "0.000000", "3A46 8000 A000 0000",
               "1234 0005", "2A2D 0001 4000 0000", "2A2D 0001"}));

INSTANTIATE_TEST_SUITE_P(
    NonIntel, WorkedConversion,
    testing::Values(Worked{kInputNonIntel, kBits64, kOrderRegister, "C276 A000 0000 0000",
                           "-118.625000", "C05D A800 0000 0000", "C2ED 4000", "C276 A000 0000 0000",
                           "C276 A000"},
                    Worked{kInputNonIntel, kBits32, kOrderMemory, "C276 A000", "-118.625000",
                           "0000 0000 A800 C05D", "4000 C2ED", "C276 A000 0000 0000", "C276 A000"},
                    Worked{kInputNonIntel, kBits32, kOrderRegister, "4110", kOne[0], kOne[1],
                           kOne[2], kOne[3], kOne[4]},
                    Worked{kInputNonIntel, kBits64, kOrderRegister, "4019 9999 9999 999A",
                           "0.100000", "3FB9 9999 9999 999A", "3DCC CCCD", "4019 9999 9999 999A",
                           "4019 9999"},
                    Worked{kInputNonIntel, kBits64, kOrderRegister, "41", "0.000000", kZero64,
                           kZero32, kZero64, kZero32},  // word 0041: characteristic 0 reads as zero
                    Worked{kInputNonIntel, kBits64, kOrderMemory, "4180 0000 0000 0001", "8.000000",
                           "0000 0000 0000 4020", "0000 4100", "4180 0000 0000 0001",
                           "4180 0000"}));  // binary64 truncates the last bit

TEST(Conversion, EmptyInputLeavesResultsAsTheyWere) {
  FormState form = Form(kInputDecimal, kBits64, kOrderRegister, "0.1");
  EXPECT_TRUE(RunConversion(form));
  const FormState before = form;
  form.m_strInput.clear();
  form.m_nInputType = kInputIntel;  // options changed since the last run
  form.m_nWordOrder = kOrderMemory;
  EXPECT_FALSE(RunConversion(form));
  for (const ResultForm& result : kResultForms) {
    EXPECT_EQ(form.*result.text, before.*result.text) << result.label;
  }
}

TEST(Conversion, EachRunOverwritesAllResults) {
  FormState form = Form(kInputDecimal, kBits64, kOrderRegister, "-2.5");
  RunConversion(form);
  form.m_strInput = "xyz";
  RunConversion(form);
  ExpectResults(form, Worked{0, 0, 0, "", "0.000000", kZero64, kZero32, kZero64, kZero32});
}

TEST(Conversion, LargeDecimalHasEveryIntegerDigit) {
  FormState form = Form(kInputDecimal, kBits64, kOrderRegister, "1e300");
  RunConversion(form);
  ASSERT_EQ(form.m_strDecimal.size(), 301u + 7u);
  EXPECT_EQ(form.m_strDecimal.substr(0, 12), "100000000000");
  EXPECT_EQ(form.m_strDecimal.substr(301), ".000000");
  EXPECT_EQ(form.m_strX86Double, "7E37 E43C 8800 759C");
  EXPECT_EQ(form.m_strX86Single, "7F80 0000");
  EXPECT_EQ(FormatDecimal(-1.7976931348623157e308).size(), 1u + 309u + 7u);
}

TEST(Conversion, LongInputIsReadWithoutLimit) {
  FormState form = Form(kInputDecimal, kBits64, kOrderRegister, std::string(100000, ' ') + "2");
  RunConversion(form);
  EXPECT_EQ(form.m_strDecimal, "2.000000");
  form = Form(kInputIntel, kBits64, kOrderRegister, "3FF0" + std::string(100000, 'A'));
  RunConversion(form);
  EXPECT_EQ(form.m_strX86Double, "3FF0 AAAA AAAA AAAA");
}

TEST(Conversion, ReadInputReportsWhatItRead) {
  CExtReal value;
  const InputReading in = ReadInput(Form(kInputIntel, kBits64, kOrderMemory, " 1 \t2 3x"), value);
  EXPECT_FALSE(in.empty);
  EXPECT_EQ(in.words, (Words{1, 2, 3, 0}));
  EXPECT_EQ(bits_of(in.decimal), 0x0000000300020001u);
  // Each group's characters, white space before it left out; reading stops before the "x".
  ASSERT_EQ(in.groups.count, 3);
  const std::size_t spans[3][2] = {{1, 2}, {4, 5}, {6, 7}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(in.groups.groups[i].span.begin, spans[i][0]) << "group " << i;
    EXPECT_EQ(in.groups.groups[i].span.end, spans[i][1]) << "group " << i;
  }
  EXPECT_EQ(in.groups.end, 7u);

  const InputReading number = ReadInput(Form(kInputDecimal, kBits64, 0, "  -2.5e1xyz"), value);
  EXPECT_TRUE(number.number.read);
  EXPECT_EQ(number.number.span.begin, 2u);
  EXPECT_EQ(number.number.span.end, 8u);
  EXPECT_EQ(number.decimal, -25.0);
  EXPECT_FALSE(ReadInput(Form(kInputDecimal, kBits64, 0, " z"), value).number.read);

  // An empty text is not read, and the working value keeps what it held.
  value.SetDouble(1.5);
  EXPECT_TRUE(ReadInput(Form(kInputIntel, kBits64, 0, ""), value).empty);
  EXPECT_EQ(value.GetDouble(), 1.5);
}

struct Strict {
  int inputType;
  int bits;
  const char* input;
  bool whole;
  std::size_t column;
};

class StrictReading : public testing::TestWithParam<Strict> {};

TEST_P(StrictReading, WholeOrWhereItStopped) {
  const Strict& c = GetParam();
  const FormState form = Form(c.inputType, c.bits, kOrderRegister, c.input);
  CExtReal value;
  const StrictCheck check = CheckWholeReading(form, ReadInput(form, value));
  EXPECT_EQ(check.whole, c.whole) << c.input;
  EXPECT_EQ(check.column, c.column) << c.input;
  EXPECT_EQ(check.reason.empty(), c.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictReading,
    testing::Values(Strict{kInputDecimal, kBits64, "  -2.5  ", true, 0},
                    Strict{kInputDecimal, kBits64, "2xyz", false, 2},
                    Strict{kInputDecimal, kBits64, "1,5", false, 2},
                    Strict{kInputDecimal, kBits64, "  xyz", false, 3},
                    Strict{kInputDecimal, kBits64, "   ", false, 4},
                    Strict{kInputIntel, kBits64, "3FF0 0000 0000 0000 ", true, 0},
                    Strict{kInputIntel, kBits64, "3FF0000000000000", true, 0},
                    Strict{kInputIntel, kBits64, "3FF0", false, 5},
                    Strict{kInputIntel, kBits64, "3FF0 XYZ 1234 5678", false, 6},
                    Strict{kInputIntel, kBits64, "3FF0 0000 0000 0000 1234", false, 21},
                    Strict{kInputNonIntel, kBits32, "C276 A000", true, 0},
                    Strict{kInputNonIntel, kBits32, "C276A000Z", false, 9}));

}  // namespace
