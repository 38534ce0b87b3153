// The conversion command on a form state: reading, loading and the five result texts.
#include <gtest/gtest.h>

#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/convert.h>
#include <kelvarin/decimal_text.h>
#include "bit_patterns.h"
#include "form_of.h"
#include "result_forms.h"
#include "worked_conversions.h"

namespace kelvarin {

namespace {

void ExpectResults(const FormState& form, const FiveResults& results) {
  EXPECT_EQ(form.m_strDecimal, results.decimal);
  EXPECT_EQ(form.m_strX86Double, results.x86Double);
  EXPECT_EQ(form.m_strX86Single, results.x86Single);
  EXPECT_EQ(form.m_strHfpLong, results.hfpLong);
  EXPECT_EQ(form.m_strHfpShort, results.hfpShort);
}

class ConversionTable : public testing::TestWithParam<WorkedConversion> {};

TEST_P(ConversionTable, FiveResults) {
  const WorkedConversion& c = GetParam();
  FormState form = FormOf(c.inputType, c.bits, c.order, c.input);
  EXPECT_TRUE(RunConversion(form));
  ExpectResults(form, c.results);
  EXPECT_EQ(form.m_strInput, c.input);  // the input and options are left as they were
  EXPECT_EQ(form.m_nInputType, c.inputType);
  EXPECT_EQ(form.m_nInputBits, c.bits);
  EXPECT_EQ(form.m_nWordOrder, c.order);
}

// The batch mode's record: the same five texts written in one go, in the dialog's order.
TEST_P(ConversionTable, PutResultsJoinsTheFiveResults) {
  const WorkedConversion& c = GetParam();
  const FormState form = FormOf(c.inputType, c.bits, c.order, c.input);
  CExtReal value;
  const InputReading reading = ReadInput(form, value);
  char text[5 * (kWidestResult + 1)];
  char* const end = PutResults(text, '|', value, reading.decimal, form.m_nWordOrder);
  const FiveResults& r = c.results;
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)),
            std::string(r.decimal) + "|" + r.x86Double + "|" + r.x86Single + "|" + r.hfpLong + "|" +
                r.hfpShort);
}

// The batch mode's loading without the reading's record: the same value, so the same record.
TEST_P(ConversionTable, LoadInputGivesTheFiveResults) {
  const WorkedConversion& c = GetParam();
  const FormState form = FormOf(c.inputType, c.bits, c.order, c.input);
  CExtReal value;
  double decimal = 0;
  ASSERT_TRUE(LoadInput(form, value, decimal));
  char text[5 * (kWidestResult + 1)];
  char* const end = PutResults(text, '|', value, decimal, form.m_nWordOrder);
  const FiveResults& r = c.results;
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)),
            std::string(r.decimal) + "|" + r.x86Double + "|" + r.x86Single + "|" + r.hfpLong + "|" +
                r.hfpShort);
}

// The library's value-type conversion: the same five texts from the options as enumerations.
TEST_P(ConversionTable, ConvertGivesTheFiveResults) {
  const WorkedConversion& c = GetParam();
  ConvertOptions options;
  options.input = static_cast<TextInput>(c.inputType);
  options.bits = static_cast<PatternBits>(c.bits);
  options.order = static_cast<TextWordOrder>(c.order);
  const ConvertResults got = Convert(c.input, options);
  ASSERT_EQ(got.status, ConvertStatus::kConverted);
  EXPECT_EQ(got.decimal, c.results.decimal);
  EXPECT_EQ(got.x86Double, c.results.x86Double);
  EXPECT_EQ(got.x86Single, c.results.x86Single);
  EXPECT_EQ(got.hfpLong, c.results.hfpLong);
  EXPECT_EQ(got.hfpShort, c.results.hfpShort);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversionTable, testing::ValuesIn(kAllConversions),
                         [](const testing::TestParamInfo<WorkedConversion>& row) {
                           return std::string(row.param.name);
                         });

// Convert: nothing for an empty text; strict reading refuses it, and a text that is not one
// whole number, naming the column; without strict such a text counts as far as it reads.
TEST(Conversion, ConvertEmptyAndStrict) {
  EXPECT_EQ(Convert("").status, ConvertStatus::kEmpty);
  const ConvertOptions strict{TextInput::kDecimal, PatternBits::k64, TextWordOrder::kRegister,
                              true};
  EXPECT_EQ(Convert("", strict).status, ConvertStatus::kRejected);
  const ConvertResults rejected = Convert("1.5x", strict);
  EXPECT_EQ(rejected.status, ConvertStatus::kRejected);
  EXPECT_EQ(rejected.column, 4u);
  EXPECT_FALSE(rejected.reason.empty());
  EXPECT_EQ(Convert("1.5x").x86Double, "3FF8 0000 0000 0000");
  EXPECT_EQ(Convert("1.5", strict).x86Double, "3FF8 0000 0000 0000");
}

TEST(Conversion, EmptyInputLeavesResultsAsTheyWere) {
  FormState form = FormOf(kInputDecimal, kBits64, kOrderRegister, "0.1");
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
  FormState form = FormOf(kInputDecimal, kBits64, kOrderRegister, "-2.5");
  RunConversion(form);
  form.m_strInput = "xyz";
  RunConversion(form);
  ExpectResults(form, Worked("DecimalLettersOnly").results);
}

TEST(Conversion, LargeDecimalHasEveryIntegerDigit) {
  FormState form = FormOf(kInputDecimal, kBits64, kOrderRegister, "1e300");
  RunConversion(form);
  ASSERT_EQ(form.m_strDecimal.size(), 301u + 7u);
  EXPECT_EQ(form.m_strDecimal.substr(0, 12), "100000000000");
  EXPECT_EQ(form.m_strDecimal.substr(301), ".000000");
  EXPECT_EQ(form.m_strX86Double, "7E37 E43C 8800 759C");
  EXPECT_EQ(form.m_strX86Single, "7F80 0000");
  EXPECT_EQ(FormatDecimal(-1.7976931348623157e308).size(), 1u + 309u + 7u);
}

TEST(Conversion, LongInputIsReadWithoutLimit) {
  FormState form = FormOf(kInputDecimal, kBits64, kOrderRegister, std::string(100000, ' ') + "2");
  RunConversion(form);
  EXPECT_EQ(form.m_strDecimal, "2.000000");
  form = FormOf(kInputIntel, kBits64, kOrderRegister, "3FF0" + std::string(100000, 'A'));
  RunConversion(form);
  EXPECT_EQ(form.m_strX86Double, "3FF0 AAAA AAAA AAAA");
}

TEST(Conversion, ReadInputReportsWhatItRead) {
  CExtReal value;
  const InputReading in = ReadInput(FormOf(kInputIntel, kBits64, kOrderMemory, " 1 \t2 3x"), value);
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

  const InputReading number = ReadInput(FormOf(kInputDecimal, kBits64, 0, "  -2.5e1xyz"), value);
  EXPECT_TRUE(number.number.read);
  EXPECT_EQ(number.number.span.begin, 2u);
  EXPECT_EQ(number.number.span.end, 8u);
  EXPECT_EQ(number.decimal, -25.0);
  EXPECT_FALSE(ReadInput(FormOf(kInputDecimal, kBits64, 0, " z"), value).number.read);

  // An empty text is not read, and the working value keeps what it held.
  value.SetDouble(1.5);
  EXPECT_TRUE(ReadInput(FormOf(kInputIntel, kBits64, 0, ""), value).empty);
  EXPECT_EQ(value.GetDouble(), 1.5);
  double decimal = 0;
  EXPECT_FALSE(LoadInput(FormOf(kInputDecimal, kBits64, 0, ""), value, decimal));
  EXPECT_EQ(value.GetDouble(), 1.5);
}

}  // namespace

}  // namespace kelvarin
